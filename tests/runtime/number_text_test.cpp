#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "runtime/number_text.hpp"
#include "math/f_statistic.hpp"

namespace bonferroni {
namespace {

struct PlainCase {
  NumberItem item;
  const char* text;
};

TEST(NumberTextTest, PlainTexts) {
  const PlainCase cases[] = {
      {0.0, " 0"},
      {-0.0, " 0"},
      {1e15, " 1000000000000000"},
      {1e16, " 1D+16"},
      {1.2e-15, " .0000000000000012"},
      {1.23e-15, " 1.23D-15"},
      {2.0 / 3.0, " .6666666666666666"},
      {0.1 + 0.2, " .3"},
      {0.05, " .05"},
      {1000.0, " 1000"},
      {123.456, " 123.456"},
      {-2.5, "-2.5"},
      {1.5e-5, " .000015"},
      {1e-16, " .0000000000000001"},
      {1e-17, " 1D-17"},
      {1e100, " 1D+100"},
      {-1e-100, "-1D-100"},
      {1.7976931348623157e308, " 1.797693134862316D+308"},
      {4.9406564584124654e-324, " 4.940656458412465D-324"},
      // Exact ties between two 16-digit numbers round away from zero.
      {1e15 + 0.5, " 1000000000000001"},
      {4503599627370495.5, " 4503599627370496"},
      {-1000000000000002.5, "-1000000000000003"},
      {std::int16_t{21}, " 21"},
      {std::int16_t{-7}, "-7"},
      {std::int16_t{0}, " 0"},
      {std::int16_t{-32768}, "-32768"},
      {std::int32_t{2147483647}, " 2147483647"},
      {std::int32_t{-2147483647 - 1}, "-2147483648"},
  };
  for (const PlainCase& c : cases) {
    EXPECT_EQ(plain_number_text(c.item).view(), c.text)
        << std::visit([](auto v) { return std::to_string(v); }, c.item);
  }
}

// The reference: the C library's correctly rounded 40 digits, rounded to 16
// by the first dropped digit, a half away from zero.
DecimalDigits reference_digits(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.39e", std::fabs(value));
  std::string digits;
  const char* p = text;
  for (; *p != 'e'; ++p) {
    if (*p != '.') digits += *p;
  }
  int point = std::atoi(p + 1) + 1;
  const bool up = digits[kPlainRealDigits] >= '5';
  digits.resize(kPlainRealDigits);
  if (up) {
    int i = kPlainRealDigits - 1;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i < 0) {
      digits.insert(digits.begin(), '1');
      ++point;
    } else {
      ++digits[i];
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  DecimalDigits out;
  out.count = static_cast<int>(digits.size());
  for (int i = 0; i < out.count; ++i) out.digits[i] = digits[i];
  out.point = point;
  out.negative = std::signbit(value);
  return out;
}

void expect_reference_digits(double value) {
  const DecimalDigits got = decimal_digits(value);
  const DecimalDigits want = reference_digits(value);
  char shown[64];
  std::snprintf(shown, sizeof shown, "%.17g (%a)", value, value);
  ASSERT_EQ(got.view(), want.view()) << shown;
  ASSERT_EQ(got.point, want.point) << shown;
  ASSERT_EQ(got.negative, want.negative) << shown;
}

TEST(NumberTextTest, DigitsMatchCorrectRoundingHalfAwayFromZero) {
  std::mt19937_64 random(20240601);
  // Bit patterns over the whole range, subnormals included.
  for (int i = 0; i < 200000; ++i) {
    const double value = std::bit_cast<double>(random());
    if (!std::isfinite(value) || value == 0) continue;
    expect_reference_digits(value);
  }
  // 16-digit integers plus a half: exact ties, and their neighbours.
  std::uniform_int_distribution<std::uint64_t> sixteen(1'000'000'000'000'000ULL,
                                                       4'503'599'627'370'495ULL);
  for (int i = 0; i < 50000; ++i) {
    const double tie = static_cast<double>(sixteen(random)) + 0.5;
    expect_reference_digits(tie);
    expect_reference_digits(-tie);
    expect_reference_digits(std::nextafter(tie, 0.0));
    expect_reference_digits(std::nextafter(tie, 1e300));
  }
  // Every other shape of tie: m x 2^-k with m odd and m x 5^k of 17 digits.
  for (int k = 1; k <= 24; ++k) {
    std::uint64_t five = 1;
    for (int j = 0; j < k; ++j) five *= 5;
    const std::uint64_t low = (10'000'000'000'000'000ULL + five - 1) / five;
    const std::uint64_t high =
        std::min<std::uint64_t>(100'000'000'000'000'000ULL / five, (1ULL << 53) - 1);
    if (low > high) continue;
    std::uniform_int_distribution<std::uint64_t> mantissa(low, high);
    for (int i = 0; i < 2000; ++i) {
      const double tie = std::ldexp(static_cast<double>(mantissa(random) | 1), -k);
      expect_reference_digits(tie);
      expect_reference_digits(std::nextafter(tie, 0.0));
    }
  }
}

TEST(NumberTextTest, DigitsMatchTheReferenceAcrossTheSearchRange) {
  // The magnitudes of every progress value and their seams: around each power
  // of ten (where the point estimate is one short) and just below it (where
  // rounding carries into a new digit), both sides of where the integer path
  // gives way to the library's.
  for (int k = -20; k <= 20; ++k) {
    const double power = std::pow(10.0, k);
    double below = power;
    double above = power;
    for (int i = 0; i < 40; ++i) {
      expect_reference_digits(below);
      expect_reference_digits(above);
      below = std::nextafter(below, 0.0);
      above = std::nextafter(above, 1e300);
    }
  }
  std::mt19937_64 random(1991);
  std::uniform_real_distribution<double> decades(-18, 19);
  for (int i = 0; i < 300000; ++i) {
    const double value = std::pow(10.0, decades(random));
    expect_reference_digits(value);
    expect_reference_digits(-value);
  }
  // Every partial sum of the F tail series of t with 1000 df near its answer.
  for (const double f : {3.0, 3.9, 3.9062, 3.93}) {
    const double x = 500 / (0.5 * f + 500);
    f_series_sum(500.5, 500, x, [](double sum) { expect_reference_digits(sum); });
  }
}

TEST(NumberTextTest, LongestTextBoundsEveryText) {
  // The bound must never fall short, or a waiting progress text would lose
  // the cells of a longer one; where the 16 digits fill the form it is exact.
  std::mt19937_64 random(5);
  std::uniform_real_distribution<double> decades(-30, 30);
  for (int i = 0; i < 300000; ++i) {
    const double value = i % 2 == 0 ? std::bit_cast<double>(random())
                                    : std::pow(10.0, decades(random)) / (i % 3 == 0 ? 3 : 4);
    const int length = plain_number_text(value).size;
    ASSERT_GE(longest_plain_real(value), length) << value;
  }
  const struct {
    double value;
    int longest;
  } exact[] = {{2.0 / 3.0, 18}, {1.0 / 3.0, 18}, {4.0 / 3.0, 18}, {1e300 / 3, 23}, {1e-5 / 3, 22}};
  for (const auto& c : exact) {
    EXPECT_EQ(longest_plain_real(c.value), plain_number_text(c.value).size) << c.value;
    EXPECT_EQ(longest_plain_real(c.value), c.longest) << c.value;
  }
}

}  // namespace
}  // namespace bonferroni
