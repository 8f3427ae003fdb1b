#include "console/number_text.hpp"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace bonferroni {
namespace {

__extension__ using Wide = unsigned __int128;

// A double whose exact decimal expansion has exactly 17 significant digits
// ending in 5 lies halfway between two 16-digit numbers. The library rounds
// such ties to even; this program rounds them away from zero. Writing the value
// as m x 2^e with m odd, a tie needs -24 <= e <= -1 (integers and values with
// more fraction bits have either too few or too many digits), and then the
// digits are those of m x 5^-e. Returns true and fills `out` for a tie.
bool round_tie_away(double magnitude, DecimalDigits& out) {
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const int biased = static_cast<int>(bits >> 52);
  std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
  int e;
  if (biased == 0) {
    e = -1074;
  } else {
    m |= std::uint64_t{1} << 52;
    e = biased - 1075;
  }
  if (m == 0) return false;
  const int zeros = std::countr_zero(m);
  m >>= zeros;
  e += zeros;
  if (e >= 0 || e < -24) return false;
  Wide n = m;
  for (int i = 0; i < -e; ++i) n *= 5;
  constexpr std::uint64_t kTen16 = 10'000'000'000'000'000ULL;
  if (n < Wide{kTen16} || n >= Wide{kTen16} * 10 || n % 10 != 5) return false;
  auto rounded = static_cast<std::uint64_t>(n / 10) + 1;
  int point = 17 + e;
  if (rounded == kTen16) {
    rounded = 1'000'000'000'000'000ULL;
    ++point;
  }
  char text[20];
  const auto result = std::to_chars(text, text + sizeof text, rounded);
  int count = static_cast<int>(result.ptr - text);
  while (count > 1 && text[count - 1] == '0') --count;
  for (int i = 0; i < count; ++i) out.digits[i] = text[i];
  out.count = count;
  out.point = point;
  return true;
}

}  // namespace

DecimalDigits decimal_digits(double value) {
  DecimalDigits out;
  out.negative = std::signbit(value) && value != 0;
  const double magnitude = std::fabs(value);
  if (magnitude == 0) {
    out.digits[0] = '0';
    out.count = 1;
    out.point = 1;
    return out;
  }
  if (round_tie_away(magnitude, out)) return out;
  // "d.ddddddddddddddde+XX": sixteen significant digits, correctly rounded.
  char text[40];
  const auto result = std::to_chars(text, text + sizeof text, magnitude,
                                    std::chars_format::scientific, kPlainRealDigits - 1);
  const char* p = text;
  int count = 0;
  for (; p < result.ptr && *p != 'e'; ++p) {
    if (*p != '.') out.digits[count++] = *p;
  }
  int exponent = 0;
  const char* exponent_start = p + 1;
  if (*exponent_start == '+') ++exponent_start;  // from_chars takes no plus sign
  std::from_chars(exponent_start, result.ptr, exponent);
  while (count > 1 && out.digits[count - 1] == '0') --count;
  out.count = count;
  out.point = exponent + 1;
  return out;
}

namespace {

void append_integer(NumberText& text, std::int64_t value) {
  text.append(value < 0 ? '-' : ' ');
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits,
                                    value < 0 ? -value : value);
  text.append(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
}

void append_real(NumberText& text, double value) {
  if (!std::isfinite(value)) {
    text.append(std::signbit(value) ? '-' : ' ');
    text.append(std::isnan(value) ? "NaN" : "Inf");
    return;
  }
  if (value == 0) {
    text.append(" 0");
    return;
  }
  const DecimalDigits d = decimal_digits(value);
  text.append(d.negative ? '-' : ' ');
  const int n = d.count;
  const int e = d.point;
  if (e <= kPlainRealDigits && n - e <= kPlainRealDigits) {
    if (e <= 0) {
      text.append('.');
      for (int i = 0; i < -e; ++i) text.append('0');
      text.append(d.view());
    } else if (e < n) {
      text.append(d.view().substr(0, static_cast<std::size_t>(e)));
      text.append('.');
      text.append(d.view().substr(static_cast<std::size_t>(e)));
    } else {
      text.append(d.view());
      for (int i = 0; i < e - n; ++i) text.append('0');
    }
    return;
  }
  text.append(d.digits[0]);
  if (n > 1) {
    text.append('.');
    text.append(d.view().substr(1));
  }
  text.append('D');
  const int shown = e - 1;
  text.append(shown < 0 ? '-' : '+');
  const int magnitude = std::abs(shown);
  if (magnitude < 10) text.append('0');
  char digits[8];
  const auto result = std::to_chars(digits, digits + sizeof digits, magnitude);
  text.append(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
}

}  // namespace

NumberText plain_number_text(const NumberItem& item) {
  NumberText text;
  if (const auto* real = std::get_if<double>(&item)) {
    append_real(text, *real);
  } else if (const auto* small = std::get_if<std::int16_t>(&item)) {
    append_integer(text, *small);
  } else {
    append_integer(text, std::get<std::int32_t>(item));
  }
  return text;
}

}  // namespace bonferroni
