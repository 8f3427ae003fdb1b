// The text of numbers: the 16-digit decimal form of a double and the plain text
// of real, short and long integer items.
#pragma once

#include <cstdint>
#include <string_view>
#include <variant>

namespace bonferroni {

inline constexpr int kPlainRealDigits = 16;

// A number item of a print statement.
using NumberItem = std::variant<double, std::int16_t, std::int32_t>;

// |value| = 0.d1...dn x 10^point, digits rounded to at most `kPlainRealDigits`
// significant digits of the exact binary value, a half rounding away from zero,
// trailing zeros dropped.
struct DecimalDigits {
  char digits[kPlainRealDigits + 1] = {};  // '0'..'9', not terminated
  int count = 0;                            // n, 1..16
  int point = 0;                            // E
  bool negative = false;
  std::string_view view() const { return {digits, static_cast<std::size_t>(count)}; }
};

// The 16-digit form of a finite double. Zero gives the digit 0 with point 1.
DecimalDigits decimal_digits(double value);

// A short text held in place, so the hot progress writes never allocate.
struct NumberText {
  char data[40] = {};
  std::uint8_t size = 0;
  std::string_view view() const { return {data, size}; }
  void append(char c) { data[size++] = c; }
  void append(std::string_view s) {
    for (char c : s) append(c);
  }
};

// The sign position ("-" or a space) followed by the digits; no trailing space.
NumberText plain_number_text(const NumberItem& item);

}  // namespace bonferroni
