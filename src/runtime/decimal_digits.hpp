// Numbers as decimal digits: the one form in which the plain texts and the
// picture fields see a number, and the one rounding rule they share.
#pragma once

#include <cstdint>
#include <string_view>

namespace bonferroni {

inline constexpr int kPlainRealDigits = 16;
// Room for every number's digits: the 16 of a real and the 17th that decides
// how it rounds, the 10 of a long integer.
inline constexpr int kMostDigits = kPlainRealDigits + 1;

// |value| = 0.d1...dn x 10^point; no digits at all is zero.
struct DecimalDigits {
  char digits[kMostDigits] = {};  // '0'..'9', not terminated
  int count = 0;                   // n
  int point = 0;                   // E
  bool negative = false;

  bool zero() const { return count == 0; }
  std::string_view view() const { return {digits, static_cast<std::size_t>(count)}; }
  // The digit `index` places after d1; '0' outside the digits.
  char at(int index) const { return index >= 0 && index < count ? digits[index] : '0'; }
};

// Keeps the first `keep` digits, rounding up in magnitude when the first
// dropped digit is 5 or more (a half rounds away from zero), with the carry
// moving the point when it leaves the top digit; trailing zeros are then
// dropped. A negative `keep` leaves zero.
void round_digits(DecimalDigits& d, int keep);

// The 16-digit form of a finite double: its exact binary value rounded to at
// most `kPlainRealDigits` significant digits by `round_digits`, trailing zeros
// dropped. Zero (either sign) has no digits and is not negative.
DecimalDigits decimal_digits(double value);

// The exact digits of an integer.
DecimalDigits integer_digits(std::int32_t value);

}  // namespace bonferroni
