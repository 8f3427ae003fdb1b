// The families on one comparison's t scale: Tukey's q / sqrt 2, Scheffe's
// sqrt((k - 1) F), and the single-step adjusted p-values of observed t values,
// each tied to an independent value: for two groups every family is the t
// test, and an adjusted p-value at the critical value is the rate.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "exact/quantiles.hpp"
#include "families/scheffe.hpp"
#include "families/studentized_range.hpp"
#include "families/t_scale.hpp"
#include "support/ulps.hpp"

namespace bonferroni {
namespace {

using test_support::WithinUlps;

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(TScale, TwoGroupsAreTheTTest) {
  for (const double df : {1.0, 5.0, 44.0, kInf}) {
    const double t = exact::critical_t(df, 0.05, 2);
    EXPECT_TRUE(WithinUlps(t, families::tukey_critical_t(0.05, 2, df), 1)) << df;
    EXPECT_TRUE(WithinUlps(t, families::scheffe_critical_t(0.05, 2, df), 2)) << df;
  }
}

// k = 4, df = 20: the F table's upper 5 % point F(3, 20) = 3.098 (Biometrika
// tables) gives sqrt(3 * 3.098) = 3.049 at the digits it holds.
TEST(TScale, ScheffeIsRootOfKLessOneTimesF) {
  char text[16];
  std::snprintf(text, sizeof text, "%.3f", families::scheffe_critical_t(0.05, 4, 20));
  EXPECT_STREQ(text, "3.049");
}

TEST(TScale, AdjustedPAtTheCriticalValueIsTheRate) {
  for (const double alpha : {0.05, 0.001}) {
    for (const int groups : {3, 8}) {
      for (const double df : {6.0, kInf}) {
        const double t = families::tukey_critical_t(alpha, groups, df);
        EXPECT_NEAR(families::tukey_adjusted_p(t, groups, df) / alpha, 1, 1e-13);
        EXPECT_EQ(families::tukey_adjusted_p(-t, groups, df), families::tukey_adjusted_p(t, groups, df));
        const families::DunnettDesign design = families::equal_sizes(groups);
        for (const int tails : {1, 2}) {
          const double c = families::dunnett_quantile(alpha, design, df, tails);
          EXPECT_NEAR(families::dunnett_adjusted_p(c, design, df, tails) / alpha, 1, 1e-13);
        }
        EXPECT_EQ(families::dunnett_adjusted_p(-2, design, df, 2), families::dunnett_adjusted_p(2, design, df, 2));
        EXPECT_GT(families::dunnett_adjusted_p(-2, design, df, 1), 0.5);
      }
    }
  }
}

}  // namespace
}  // namespace bonferroni
