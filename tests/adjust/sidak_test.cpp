// Šidák, 1 - (1 - p)^m, and Holm-Šidák, its step-down form, against the
// closed forms evaluated by mpmath 1.3.0 at 50 digits as
// -expm1(k * log1p(-p)) for the double p, rounded to the nearest double.
// To the bit, down to the smallest subnormal p-value.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <limits>
#include <vector>

#include "adjust/adjust.hpp"
#include "support/ulps.hpp"

namespace bonferroni {
namespace {

using adjust::Method;
using test_support::WithinUlps;

constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

constexpr std::array<std::size_t, 5> kTests{2, 10, 1000, 1000000, 1000000000};

struct SidakRow {
  double p;
  std::array<double, kTests.size()> adjusted;  // one per count of tests
};

constexpr SidakRow kSidak[]{
    {5e-324, {1e-323, 5e-323, 4.94e-321, 4.940656e-318, 4.94065646e-315}},
    {1e-310, {2e-310, 9.99999999999997e-310, 9.99999999999997e-308, 9.99999999999997e-305, 9.99999999999997e-302}},
    {1e-300, {2e-300, 1e-299, 1e-297, 1e-294, 1e-291}},
    {1e-200, {2e-200, 1e-199, 1e-197, 1e-194, 1e-191}},
    {1e-100, {2e-100, 1e-99, 1e-97, 1e-94, 1e-91}},
    {1e-30, {2e-30, 1.0000000000000001e-29, 1e-27, 1.0000000000000001e-24, 1.0000000000000001e-21}},
    {1e-17, {2e-17, 1e-16, 9.999999999999951e-15, 9.99999999995e-12, 9.999999950000001e-09}},
    {1e-16, {2e-16, 9.999999999999995e-16, 9.9999999999995e-14, 9.999999999500001e-11, 9.999999500000018e-08}},
    {1e-10,
     {1.9999999999000001e-10, 9.9999999955e-10, 9.999999500500017e-08, 9.999500017166201e-05, 0.09516258196856461}},
    {1e-05, {1.99999e-05, 9.999550011999791e-05, 0.009950215753652417, 0.9999546023401924, 1.0}},
    {0.001, {0.001999, 0.00995511979025179, 0.6323045752290359, 1.0, 1.0}},
    {0.01, {0.0199, 0.09561792499119551, 0.9999568287525893, 1.0, 1.0}},
    {0.05, {0.0975, 0.4012630607616211, 1.0, 1.0, 1.0}},
    {0.1, {0.19, 0.6513215599000001, 1.0, 1.0, 1.0}},
    {0.25, {0.4375, 0.9436864852905273, 1.0, 1.0, 1.0}},
    {0.5, {0.75, 0.9990234375, 1.0, 1.0, 1.0}},
};

TEST(Sidak, KeepsTheDigitsOfTheSmallestPValues) {
  for (const SidakRow& row : kSidak) {
    for (std::size_t t = 0; t < kTests.size(); ++t) {
      const double adjusted = adjust::adjusted_p_values(std::vector{row.p}, Method::kSidak, kTests[t])[0];
      EXPECT_TRUE(WithinUlps(row.adjusted[t], adjusted, 0)) << "p " << row.p << ", " << kTests[t] << " tests";
    }
  }
}

TEST(Sidak, OfOneTestIsThePValueAndOfZeroAndOneTheirOwn) {
  for (const double p : {0.0, 5e-324, 1e-300, 0.3, 0.999, 1.0}) {
    EXPECT_EQ(adjust::adjusted_p_values(std::vector{p}, Method::kSidak)[0], p);
    EXPECT_EQ(adjust::adjusted_p_values(std::vector{p}, Method::kHolmSidak)[0], p);
  }
  const std::vector<double> adjusted = adjust::adjusted_p_values(std::vector{0.0, 1.0, kMissing}, Method::kSidak, 5);
  EXPECT_EQ(adjusted[0], 0.0);
  EXPECT_EQ(adjusted[1], 1.0);
}

// The p-values sorted, rank i of n at 1 - (1 - p(i))^(n - i + 1), the running
// largest of those in place: ties, a missing value and more tests than
// p-values among them.
TEST(HolmSidak, StepsDownFromTheSmallestPValue) {
  const std::vector<double> p{0.02, 1e-300, kMissing, 0.5, 3e-5, 1e-300, 0.013, 1e-17, 0.2};
  struct Case {
    std::size_t tests;
    std::vector<double> adjusted;
  };
  const Case cases[]{
      {8,
       {0.058808, 8e-300, kMissing, 0.5, 0.00014999100026999595, 8e-300, 0.050994759439, 6e-17,
        0.36000000000000004}},
      {20,
       {0.26143089735459607, 2e-299, kMissing, 0.9998779296875, 0.0005098776183580724, 2e-299, 0.1888999228422023,
        1.8e-16, 0.95601953488896}},
  };
  for (const Case& c : cases) {
    const std::vector<double> adjusted = adjust::adjusted_p_values(p, Method::kHolmSidak, c.tests);
    for (std::size_t i = 0; i < p.size(); ++i) {
      EXPECT_TRUE(WithinUlps(c.adjusted[i], adjusted[i], 0)) << c.tests << " tests, p-value " << i;
    }
  }
}

}  // namespace
}  // namespace bonferroni
