// F's tails by Temme's expansion of the incomplete beta, against mpmath
// 1.3.0 at 50 digits (the incomplete beta's continued fraction as
// tests/reference/check_exact.py takes it, at the decimal f shown; written to
// 21 digits): near the middle and far out, both sides, equal df and df a
// half a million times apart. What a quantile needs of a tail is its error measured
// along f, (tail - reference) / (f g) with g the density, so each row holds
// f g / tail (mpmath, 6 digits) too, and the tail must move f by at most
// 2^-62, an eighth of what the rounding of the root allows (the decimal f's
// own rounding to long double, 2^-65, is in it).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "exact/large_beta.hpp"

namespace bonferroni {
namespace {

using exact::Side;

struct TailCase {
  double df1;
  double df2;
  long double f;
  Side side;
  std::string_view tail;
  long double log_slope;  // f g(f) / tail
};

const TailCase kTailCases[] = {
    {2e4, 2e4, 1.01L, Side::kUpper, "2.40845815823297461744e-1", 91.4436L},
    {2e4, 2e4, 0.72L, Side::kLower, "3.9255952650921453065e-119", 1630.89L},
    {2e4, 1e10, 1.25L, Side::kUpper, "3.68382689177505541946e-119", 2504.98L},
    {1e10, 2e4, 0.9L, Side::kLower, "3.77447652235965238257e-27", 1120.94L},
    {3e4, 1e10, 0.996L, Side::kLower, "3.12835347961297519287e-1", 138.478L},
    {1e5, 1e5, 1.002L, Side::kUpper, "3.7603497684568104718e-1", 159.58L},
    {1e5, 1e5, 0.87L, Side::kLower, "1.14673007247282347017e-107", 3483.06L},
    {1e5, 1e10, 1.1L, Side::kUpper, "2.59066119095479587186e-104", 5010.9L},
    {1e10, 1e5, 0.95L, Side::kLower, "2.92927236130318987609e-31", 2651.27L},
    {4e5, 3e6, 1.06L, Side::kUpper, "1.40789969135039640166e-134", 10531.5L},
    {1e7, 1e7, 1.0001L, Side::kUpper, "4.37186646683110575605e-1", 1424.9L},
    {1e7, 1e7, 0.9993L, Side::kLower, "1.34107040143206301398e-1", 2548.22L},
    {1e7, 1e7, 1.009L, Side::kUpper, "7.37652308101346053594e-46", 22509.7L},
    {1e9, 1e9, 1.00002L, Side::kUpper, "3.75916017077473500904e-1", 15961.5L},
    {1e9, 1e9, 0.99915L, Side::kLower, "1.63825845593742344203e-41", 213754.0L},
    {1e7, 1e10, 1.003L, Side::kUpper, "1.05428072544019415061e-11", 15305.8L},
    {1e7, 1e10, 0.994L, Side::kLower, "1.84761393877979677935e-41", 30134.1L},
    {1e10, 1e7, 1.006L, Side::kUpper, "5.44959686154076172396e-41", 29956.3L},
    {1e10, 1e7, 0.997L, Side::kLower, "9.18426567851925077008e-12", 15350.0L},
    {3.3e8, 2.1e7, 1.0004L, Side::kUpper, "1.04493085222858972433e-1", 5447.74L},
    {2.5e7, 6.4e9, 1, Side::kUpper, "4.99962607246987995073e-1", 2815.66L},
    {1e10, 1e10, 1.0000003L, Side::kUpper, "4.94016091089106341196e-1", 40372.9L},
};

TEST(LargeBetaTailsTest, MoveTheQuantileByLessThanAnEighthOfItsRounding) {
  for (const TailCase& c : kTailCases) {
    ASSERT_TRUE(exact::takes_large_beta(c.df1, c.df2));
    const long double reference = std::strtold(std::string(c.tail).c_str(), nullptr);
    const long double tail = exact::LargeBetaTails(c.df1, c.df2).tail(c.side, c.f);
    const long double moved = std::fabs(tail - reference) / (reference * c.log_slope);
    EXPECT_LE(moved, 0x1p-62L) << "F(" << c.df1 << ", " << c.df2 << ") at " << static_cast<double>(c.f);
    // The other side is 1 less this one.
    const Side other = c.side == Side::kUpper ? Side::kLower : Side::kUpper;
    EXPECT_EQ(exact::LargeBetaTails(c.df1, c.df2).tail(other, c.f), 1 - tail);
  }
}

// Below 2e4 df, and with an infinite df, the expansion is not taken; beyond
// its reach it gives NaN, so the quantile takes the other tails.
TEST(LargeBetaTailsTest, KeepToTheirBand) {
  EXPECT_FALSE(exact::takes_large_beta(1.99e4, 1e9));
  EXPECT_FALSE(exact::takes_large_beta(1e9, 1.99e4));
  EXPECT_FALSE(exact::takes_large_beta(1e9, std::numeric_limits<double>::infinity()));
  EXPECT_TRUE(std::isnan(exact::LargeBetaTails(2e4, 2e4).tail(Side::kUpper, 1.5L)));
}

}  // namespace
}  // namespace bonferroni
