#include "runtime/number_text.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace bonferroni {
namespace {

// The plain text of a real is built with a local pointer and handed over
// whole: stores through the text's own members would have to be re-read
// after every byte, since a char store may alias anything.
char* write_digits(char* out, const char* digits, int count) {
  std::memcpy(out, digits, static_cast<std::size_t>(count));
  return out + count;
}

char* write_zeros(char* out, int count) {
  for (int i = 0; i < count; ++i) *out++ = '0';
  return out;
}

char* write_integer(char* out, std::int32_t value) {
  *out++ = value < 0 ? '-' : ' ';
  return std::to_chars(out, out + 12, std::llabs(static_cast<long long>(value))).ptr;
}

// The length of the plain digits (without the sign position) of n digits with
// point position e.
constexpr int digits_length(int n, int e) {
  if (e <= kPlainRealDigits && n - e <= kPlainRealDigits) {
    if (e <= 0) return 1 - e + n;
    return e < n ? n + 1 : e;
  }
  const int shown = e - 1 < 0 ? 1 - e : e - 1;
  return 1 + (n > 1 ? n : 0) + 2 + (shown >= 100 ? 3 : 2);
}

// By the biased binary exponent: the longest text a double of that binade can
// have. Its point position before rounding is the estimate from the binary
// exponent or one more, and rounding to 16 digits can add one again.
constexpr std::array<std::uint8_t, 2048> kLongestByExponent = [] {
  std::array<std::uint8_t, 2048> longest{};
  for (int biased = 0; biased < 2048; ++biased) {
    int most = kMostPlainRealText;  // zero, subnormals, infinities and NaN
    if (biased > 0 && biased < 2047) {
      const int binary_point = biased - 1023;
      const int estimate = ((binary_point * 78913) >> 18) + 1;
      most = 0;
      for (int e = estimate; e <= estimate + 2; ++e) {
        for (int n = 1; n <= kPlainRealDigits; ++n) most = std::max(most, 1 + digits_length(n, e));
      }
    }
    longest[static_cast<std::size_t>(biased)] = static_cast<std::uint8_t>(most);
  }
  return longest;
}();

}  // namespace

char* write_plain_real(char* out, double value) {
  if (!std::isfinite(value)) {
    *out++ = std::signbit(value) ? '-' : ' ';
    std::memcpy(out, std::isnan(value) ? "NaN" : "Inf", 3);
    return out + 3;
  }
  const DecimalDigits d = decimal_digits(value);
  *out++ = d.negative ? '-' : ' ';
  if (d.zero()) {
    *out++ = '0';
    return out;
  }
  const int n = d.count;
  const int e = d.point;
  if (e <= kPlainRealDigits && n - e <= kPlainRealDigits) {
    if (e <= 0) {
      *out++ = '.';
      out = write_zeros(out, -e);
      return write_digits(out, d.digits, n);
    }
    if (e < n) {
      out = write_digits(out, d.digits, e);
      *out++ = '.';
      return write_digits(out, d.digits + e, n - e);
    }
    out = write_digits(out, d.digits, n);
    return write_zeros(out, e - n);
  }
  *out++ = d.digits[0];
  if (n > 1) {
    *out++ = '.';
    out = write_digits(out, d.digits + 1, n - 1);
  }
  *out++ = 'D';
  const int shown = e - 1;
  *out++ = shown < 0 ? '-' : '+';
  const int magnitude = std::abs(shown);
  if (magnitude < 10) *out++ = '0';
  return std::to_chars(out, out + 3, magnitude).ptr;
}

int longest_plain_real(double value) {
  return kLongestByExponent[(std::bit_cast<std::uint64_t>(value) >> 52) & 0x7FF];
}

int longest_plain_real(const double* values, int count) {
  // The range of their exponents first, a loop the compiler can vectorise;
  // values of one series mostly share a binade or two.
  std::uint32_t lowest = 0x7FF;
  std::uint32_t highest = 0;
  for (int i = 0; i < count; ++i) {
    const auto biased = static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(values[i]) >> 52) & 0x7FF;
    lowest = std::min(lowest, biased);
    highest = std::max(highest, biased);
  }
  int most = 0;
  for (std::uint32_t biased = lowest; biased <= highest; ++biased) {
    most = std::max<int>(most, kLongestByExponent[biased]);
  }
  return most;
}

NumberText plain_number_text(const NumberItem& item) {
  NumberText text;
  char* end;
  if (const auto* real = std::get_if<double>(&item)) {
    end = write_plain_real(text.data, *real);
  } else if (const auto* small = std::get_if<std::int16_t>(&item)) {
    end = write_integer(text.data, *small);
  } else {
    end = write_integer(text.data, std::get<std::int32_t>(item));
  }
  text.size = static_cast<std::uint8_t>(end - text.data);
  return text;
}

}  // namespace bonferroni
