#include "command/answer_numbers.hpp"

#include <charconv>
#include <cmath>

#include "runtime/number_text.hpp"
#include "runtime/picture.hpp"
#include "runtime/picture_field.hpp"

namespace bonferroni::cli {
namespace {

constexpr double kWholeDigitsLimit = 1e16;

std::string to_chars_text(double value, auto... format) {
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value, format...);
  return std::string(text, result.ptr);
}

}  // namespace

// Whole numbers below 10^16 (counts, df) in all their digits, not as 3e+09.
std::string shortest_text(double value) {
  std::string text;
  append_shortest_text(text, value);
  return text;
}

void append_shortest_text(std::string& out, double value) {
  if (std::isinf(value)) {
    out += value > 0 ? "inf" : "-inf";
    return;
  }
  char text[64];
  const bool whole = std::abs(value) < kWholeDigitsLimit && value == std::trunc(value);
  const auto result = whole ? std::to_chars(text, text + sizeof text, value, std::chars_format::fixed)
                            : std::to_chars(text, text + sizeof text, value);
  out.append(text, result.ptr);
}

std::string rate_text(double value) { return to_chars_text(value, std::chars_format::general, 6); }

std::string difference_text(double value) {
  return to_chars_text(value, std::chars_format::scientific, 1);
}

std::string fixed_text(double value, int digits) {
  if (!std::isfinite(value)) return to_chars_text(value);
  // Past 16 digits before the point, fixed decimals only add zeros.
  if (std::abs(value) >= kWholeDigitsLimit) return to_chars_text(value, std::chars_format::scientific, digits);
  // A field wide enough for every digit before the point, and a sign position.
  const int point = decimal_digits(value).point;
  PictureField field;
  field.before = (point > 0 ? point : 1) + 2;
  field.after = digits > 0 ? digits + 1 : 0;
  const std::string text = numeric_field_text(field, NumberItem{value});
  return text.substr(text.find_first_not_of(' '));
}

}  // namespace bonferroni::cli
