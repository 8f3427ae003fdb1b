// Dunnett's many-to-one critical values against mpmath 1.3.0 at 34 digits
// (tests/families/references.py: the product form over the common factor by
// Gauss-Legendre panels, tanh-sinh in ln s, the root by the secant method to
// 32 digits), met to 1e-12 relative, two- and one-sided, equal and unequal
// sizes; and the correlation structure the sizes give.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string_view>
#include <thread>
#include <vector>

#include "exact/p_values.hpp"
#include "exact/quantiles.hpp"
#include "families/dunnett.hpp"
#include "support/relative.hpp"

namespace bonferroni {
namespace {

using test_support::WithinRelative;

constexpr double kInf = std::numeric_limits<double>::infinity();

struct DunnettCase {
  int tails;
  double df;
  double alpha;
  std::vector<double> sizes;  // the control first; a single number: that many equal groups
  std::string_view expected;
};

void PrintTo(const DunnettCase& c, std::ostream* out) {
  *out << "tails " << c.tails << " df " << c.df << " alpha " << c.alpha << " sizes";
  for (const double size : c.sizes) *out << ' ' << size;
  *out << " expected " << c.expected;
}

families::DunnettDesign design_of(const std::vector<double>& sizes) {
  if (sizes.size() == 1) return families::equal_sizes(static_cast<int>(sizes.front()));
  return families::unequal_sizes(sizes);
}

// mpmath 1.3.0, 34 digits (references.py dunnett TAILS DF ALPHA START N0 N1 ...,
// equal sizes given as that many 1s).
const DunnettCase kMpmath[] = {
    {1, kInf, 0.05, {3}, "1.9163319446876163742236038847843"},
    {1, 10, 0.05, {4}, "2.3375590695763034876466238906608"},
    {2, kInf, 0.01, {10}, "3.2189528282028138531295972285152"},
    {2, kInf, 0.05, {50}, "3.1305716345141330036077193251177"},
};

class DunnettQuantile : public ::testing::TestWithParam<DunnettCase> {};

TEST_P(DunnettQuantile, MeetsTheMpmathReferenceTo1e12) {
  const DunnettCase& c = GetParam();
  EXPECT_TRUE(WithinRelative(c.expected, families::dunnett_quantile(c.alpha, design_of(c.sizes), c.df, c.tails),
                             1e-12L));
}

INSTANTIATE_TEST_SUITE_P(Mpmath, DunnettQuantile, ::testing::ValuesIn(kMpmath));

// With sizes n_0, n_i the correlation is sqrt(l_i l_j), l_i = n_i / (n_i + n_0):
// one half for equal sizes, whatever they are; so equal sizes given one by
// one are the equal design to the bit.
TEST(DunnettDesign, EqualSizesGiveOneHalf) {
  const families::DunnettDesign equal = families::equal_sizes(5);
  ASSERT_EQ(equal.lambdas.size(), 1u);
  EXPECT_EQ(equal.comparisons(), 4);
  EXPECT_DOUBLE_EQ(equal.lambdas[0].value * equal.lambdas[0].value, 0.5);
  const std::vector<double> sizes{12, 12, 12, 12, 12};
  const families::DunnettDesign given = families::unequal_sizes(sizes);
  ASSERT_EQ(given.lambdas.size(), 1u);
  EXPECT_EQ(given.comparisons(), 4);
  EXPECT_EQ(families::dunnett_quantile(0.05, given, 20, 2), families::dunnett_quantile(0.05, equal, 20, 2));
}

TEST(DunnettDesign, UnequalSizesGiveTheirLambdas) {
  const std::vector<double> sizes{20, 10, 15, 30, 10};
  const families::DunnettDesign design = families::unequal_sizes(sizes);
  EXPECT_EQ(design.comparisons(), 4);
  ASSERT_EQ(design.lambdas.size(), 3u);
  // rho between the two groups of 10: l = 10 / 30 = 1/3; between 10 and 30: sqrt(1/3 * 3/5).
  EXPECT_DOUBLE_EQ(design.lambdas[0].value * design.lambdas[0].value, 1.0 / 3);
  EXPECT_EQ(design.lambdas[0].count, 2);
  EXPECT_DOUBLE_EQ(design.lambdas[0].value * design.lambdas[2].value, std::sqrt(1.0 / 3 * 3.0 / 5));
  for (const auto& lambda : design.lambdas) {
    EXPECT_DOUBLE_EQ(lambda.value * lambda.value + lambda.complement * lambda.complement, 1);
  }
}

// One comparison is the t test itself.
TEST(DunnettQuantile, OneComparisonIsTheExactT) {
  for (const int tails : {1, 2}) {
    for (const double df : {1.0, 12.0, kInf}) {
      EXPECT_EQ(families::dunnett_quantile(0.05, families::equal_sizes(2), df, tails),
                exact::critical_t(df, 0.05, tails));
      EXPECT_EQ(families::dunnett_upper_tail(2.5, families::equal_sizes(2), df, tails),
                exact::p_value_t(df, 2.5, tails));
    }
  }
}

TEST(DunnettQuantile, ItsTailIsAlpha) {
  const std::vector<double> sizes{8, 30, 5, 12};
  for (const int tails : {1, 2}) {
    for (const double alpha : {0.5, 0.05, 1e-8}) {
      for (const double df : {1.0, 9.5, 300.0, kInf}) {
        for (const auto& design : {families::equal_sizes(7), families::unequal_sizes(sizes)}) {
          const double c = families::dunnett_quantile(alpha, design, df, tails);
          EXPECT_NEAR(families::dunnett_upper_tail(c, design, df, tails) / alpha, 1, 1e-13)
              << "tails " << tails << " alpha " << alpha << " df " << df;
        }
      }
    }
  }
}

// A one-sided tail at or below 0 is at least one half and still a tail.
TEST(DunnettTail, OneSidedBelowZero) {
  const families::DunnettDesign design = families::equal_sizes(4);
  const double at_zero = families::dunnett_upper_tail(0, design, 10, 1);
  EXPECT_GT(at_zero, 0.5);
  EXPECT_LT(at_zero, 1);
  EXPECT_GT(families::dunnett_upper_tail(-1, design, 10, 1), at_zero);
  EXPECT_EQ(families::dunnett_upper_tail(0, design, 10, 2), 1);
}

TEST(DunnettQuantile, IsTheSameOnEveryThread) {
  const std::vector<double> sizes{20, 10, 15, 30};
  const auto values = [&sizes] {
    std::vector<double> out;
    for (const int tails : {1, 2}) {
      out.push_back(families::dunnett_quantile(0.05, families::equal_sizes(6), 24, tails));
      out.push_back(families::dunnett_quantile(0.01, families::unequal_sizes(sizes), 61, tails));
    }
    return out;
  };
  const std::vector<double> here = values();
  std::vector<std::vector<double>> there(8);
  std::vector<std::thread> threads;
  for (auto& slot : there) threads.emplace_back([&slot, &values] { slot = values(); });
  for (auto& thread : threads) thread.join();
  for (const auto& slot : there) EXPECT_EQ(slot, here);
}

}  // namespace
}  // namespace bonferroni
