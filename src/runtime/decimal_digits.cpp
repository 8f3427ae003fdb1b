#include "runtime/decimal_digits.hpp"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace bonferroni {
namespace {

__extension__ using Wide = unsigned __int128;

constexpr std::uint64_t kTen16 = 10'000'000'000'000'000ULL;
constexpr std::uint64_t kTen17 = 10 * kTen16;
constexpr std::uint64_t kTen8 = 100'000'000ULL;

// The integer path covers the doubles whose point position is estimated as
// -15 to 17 (about 1e-16 to 1e17), which holds every value a search shows but
// a few series sums very near 0 or very large.
constexpr int kLowestEstimate = -15;
constexpr int kHighestEstimate = 17;

constexpr std::array<Wide, 17 - kLowestEstimate + 1> kPowersOfFive = [] {
  std::array<Wide, 17 - kLowestEstimate + 1> powers{};
  Wide power = 1;
  for (Wide& p : powers) {
    p = power;
    power *= 5;
  }
  return powers;
}();

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The eight digits of `value` < 10^8, with leading zeros, at `out`.
void write_eight(char* out, std::uint32_t value) {
  for (int i = 6; i >= 0; i -= 2) {
    const std::uint32_t pair = value % 100;
    value /= 100;
    std::memcpy(out + i, kDigitPairs + 2 * pair, 2);
  }
}

// The first 17 digits of the exact decimal expansion of `magnitude` (cut off,
// never rounded, so that the one rounding rule decides) and its point, by
// integer arithmetic: with magnitude = m x 2^e, floor(magnitude x 10^s) is
// (m x 5^s) shifted by e + s bits, exactly. False outside the covered range.
bool leading_digits_by_integers(double magnitude, DecimalDigits& out) {
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const int biased = static_cast<int>(bits >> 52);
  if (biased == 0) return false;  // subnormal: far below the range
  const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int binary_point = biased - 1023;  // 2^binary_point <= magnitude < 2^(binary_point + 1)
  // floor(binary_point x log10 2) + 1: the point E, or E - 1.
  const int estimate = ((binary_point * 78913) >> 18) + 1;
  if (estimate < kLowestEstimate || estimate > kHighestEstimate) return false;
  const int s = 17 - estimate;
  const Wide scaled = Wide{m} * kPowersOfFive[static_cast<std::size_t>(s)];
  const int shift = binary_point - 52 + s;
  // 10^16 <= cut < 10^18, so it fits 64 bits.
  auto cut = static_cast<std::uint64_t>(shift >= 0 ? scaled << shift : scaled >> -shift);
  int point = estimate;
  if (cut >= kTen17) {
    cut /= 10;  // floor(floor(x) / 10) = floor(x / 10): still exact
    ++point;
  }
  const std::uint64_t leading = cut;
  const auto high = static_cast<std::uint32_t>(leading / kTen8);  // nine digits
  out.digits[0] = static_cast<char>('0' + high / kTen8);
  write_eight(out.digits + 1, static_cast<std::uint32_t>(high % kTen8));
  write_eight(out.digits + 9, static_cast<std::uint32_t>(leading % kTen8));
  out.count = kMostDigits;
  out.point = point;
  return true;
}

// The same for every other finite double, from the library's exact expansion:
// no double has more than 767 significant digits, so 767 are never rounded.
void leading_digits_by_library(double magnitude, DecimalDigits& out) {
  char text[800];
  const auto result =
      std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 766);
  // "d.ddd...e+XX"
  out.digits[0] = text[0];
  for (int i = 1; i < kMostDigits; ++i) out.digits[i] = text[i + 1];
  const char* exponent = text + 2 + 766 + 1;
  if (*exponent == '+') ++exponent;  // from_chars takes no plus sign
  int e = 0;
  std::from_chars(exponent, result.ptr, e);
  out.count = kMostDigits;
  out.point = e + 1;
}

}  // namespace

void round_digits(DecimalDigits& d, int keep) {
  if (keep >= d.count) return;
  if (keep < 0) {
    d.count = 0;
    return;
  }
  const bool up = d.digits[keep] >= '5';
  d.count = keep;
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') --i;
    if (i >= 0) {
      ++d.digits[i];
      d.count = i + 1;  // the nines after it became zeros
    } else {
      d.digits[0] = '1';
      d.count = 1;
      ++d.point;
    }
  }
  while (d.count > 0 && d.digits[d.count - 1] == '0') --d.count;
}

DecimalDigits decimal_digits(double value) {
  DecimalDigits d;
  const double magnitude = std::fabs(value);
  if (magnitude == 0) return d;
  d.negative = std::signbit(value);
  if (!leading_digits_by_integers(magnitude, d)) leading_digits_by_library(magnitude, d);
  round_digits(d, kPlainRealDigits);
  return d;
}

DecimalDigits integer_digits(std::int32_t value) {
  DecimalDigits d;
  d.negative = value < 0;
  if (value == 0) return d;
  const auto result = std::to_chars(d.digits, d.digits + sizeof d.digits,
                                    std::llabs(static_cast<long long>(value)));
  d.count = static_cast<int>(result.ptr - d.digits);
  d.point = d.count;
  return d;
}

}  // namespace bonferroni
