#include "support/math_fixture.hpp"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace bonferroni::testing {

MathTest::MathTest() {
  rt.console.clear_screen();
  trap_errors_as_exceptions(rt);
}

long MathTest::lines_ended() const {
  return static_cast<long>(rt.console.scroll_count) + (rt.console.cursor_row - 1);
}

namespace {

int significant_digits(std::string_view text) {
  int count = 0;
  bool leading = true;
  for (char c : text) {
    if (c == 'e' || c == 'E') break;
    if (!std::isdigit(static_cast<unsigned char>(c))) continue;
    if (leading && c == '0') continue;
    leading = false;
    ++count;
  }
  return count;
}

std::string rounded(double value, int digits) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*e", digits - 1, value);
  return text;
}

}  // namespace

::testing::AssertionResult MatchesDigits(std::string_view expected, double value) {
  const std::string expected_text(expected);
  const int digits = significant_digits(expected);
  const std::string want = rounded(std::strtod(expected_text.c_str(), nullptr), digits);
  const std::string got = rounded(value, digits);
  if (want == got) return ::testing::AssertionSuccess();
  char full[64];
  std::snprintf(full, sizeof full, "%.17g", value);
  return ::testing::AssertionFailure() << full << " is " << got << ", not " << want;
}

}  // namespace bonferroni::testing
