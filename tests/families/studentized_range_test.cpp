// Tukey's studentized range against references computed apart from this
// code: mpmath 1.3.0 at 34 digits (tests/families/references.py: Gauss-Legendre
// panels in z, tanh-sinh in ln s, the difference of powers factored, the roots
// by the secant method to 32 digits), which the quantiles must meet to 1e-14
// relative and the tails to 1e-12; the limit of one df far out (below); and
// Harter's published table (1960, the upper 5 % points, 3 decimals), met at the
// digits it shows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "exact/p_values.hpp"
#include "exact/quantiles.hpp"
#include "families/studentized_range.hpp"
#include "support/relative.hpp"

namespace bonferroni {
namespace {

using test_support::WithinRelative;

constexpr double kInf = std::numeric_limits<double>::infinity();

struct QuantileCase {
  int groups;
  double df;
  double alpha;
  std::string_view expected;
};

void PrintTo(const QuantileCase& c, std::ostream* out) {
  *out << "k " << c.groups << " df " << c.df << " alpha " << c.alpha << " expected " << c.expected;
}

// mpmath 1.3.0, 34 digits (references.py quantile K DF ALPHA START).
const QuantileCase kMpmathQuantiles[] = {
    {3, 1, 0.05, "26.975529869500076930010526780538"},
    {3, 1, 0.5, "2.33754178896073526154474044428"},
    {3, 2, 0.01, "19.018935987312749188848848478451"},
    {3, 10, 0.05, "3.8767767500131818415158978976414"},
    {3, kInf, 1e-10, "9.3776845374316583633844563384248"},
    {3, kInf, 0.05, "3.3144931553981209834094339478819"},
    {4, 5, 0.05, "5.2183248752040110514662333499892"},
    {5, 10, 0.5, "2.3378341569060436160339259333065"},
    {5, 20, 0.05, "4.2318567489974352455330453805613"},
    {5, kInf, 0.05, "3.8576555103786232523207578476408"},
    {10, 1, 0.05, "49.071022423709714019827612256912"},
    {10, 60, 0.05, "4.6463239632663375003270846973751"},
    {10, kInf, 1e-10, "9.9274051981313757909200559865948"},
    {20, 2, 0.05, "16.768787951052420926665759273167"},
    {20, kInf, 0.5, "3.6859147719627652664603515861245"},
    {50, kInf, 0.01, "6.2283926085822086524628054822293"},
    {100, 10, 0.5, "5.1684973590148156061227358031688"},
    {100, kInf, 1e-10, "10.817666335560544240844160056747"},
    {100, kInf, 0.05, "6.0846375371731728021504981324148"},
};

class TukeyQuantile : public ::testing::TestWithParam<QuantileCase> {};

TEST_P(TukeyQuantile, MeetsTheMpmathReferenceTo1e14) {
  const QuantileCase& c = GetParam();
  EXPECT_TRUE(WithinRelative(c.expected, families::tukey_quantile(c.alpha, c.groups, c.df), 1e-14L));
}

INSTANTIATE_TEST_SUITE_P(Mpmath, TukeyQuantile, ::testing::ValuesIn(kMpmathQuantiles));

struct TailCase {
  int groups;
  double df;
  double q;
  std::string_view expected;
};

void PrintTo(const TailCase& c, std::ostream* out) {
  *out << "k " << c.groups << " df " << c.df << " q " << c.q << " expected " << c.expected;
}

// mpmath 1.3.0, 34 digits (references.py tail K DF Q): from the middle down
// to 1e-300, P(Q > 12; 5, 60) = 7.29e-11 among them.
const TailCase kMpmathTails[] = {
    {3, 10, 3.5, "0.077103310838411822677939816630742"},
    {3, kInf, 3.5, "0.035557041863160375444848580946702"},
    {3, kInf, 52.5, "3.5732303120178690120936176491852e-301"},
    {4, 5, 7, "0.015834403649826663332916365512292"},
    {5, 20, 4.5, "0.033729494185577234353351043758726"},
    {5, 60, 12, "7.2890906908843678453904469457715e-11"},
    {5, kInf, 40, "5.3958656116079009289349991679053e-175"},
    {10, 10, 50, "2.1360614092661743139272781975985e-10"},
    {20, 2, 1e10, "1.4480836186295229035645143008131e-19"},
    {50, 30, 6, "0.076171403225613309376408471423729"},
    {100, kInf, 30, "3.570432115363347299949707946553e-96"},
};

class TukeyTail : public ::testing::TestWithParam<TailCase> {};

TEST_P(TukeyTail, MeetsTheMpmathReferenceTo1e12) {
  const TailCase& c = GetParam();
  EXPECT_TRUE(WithinRelative(c.expected, families::tukey_upper_tail(c.q, c.groups, c.df), 1e-12L));
}

INSTANTIATE_TEST_SUITE_P(Mpmath, TukeyTail, ::testing::ValuesIn(kMpmathTails));

// mpmath 1.3.0, 34 digits (references.py tail K DF Q) at a q near the 50 %, 5 % or
// 1e-10 point of a hundred means, where a quantile with finite df would take
// the secant method several of these integrals: the tail there is the
// reference, and the quantile at that tail is q itself (the tail's rounding to
// a double moves it by under 2e-16 relative).
const TailCase kMpmathNearCritical[] = {
    {100, 1, 79.97605913942178, "0.049999999999999992131424243730984"},
    {100, 2, 22.287460437937668, "0.04999999999999999523760305083574"},
    {100, 120, 6.275025986945656, "0.04999999999999998623311033061278"},
    {100, 1, 7.410616836766722, "0.49999999999999989613685884497172"},
    {100, 2, 505156.8581668369, "1.0000000000000000582849394162794e-10"},
    {100, 120, 12.30946852290354, "9.9999999999999594886504953050336e-11"},
};

INSTANTIATE_TEST_SUITE_P(NearCritical, TukeyTail, ::testing::ValuesIn(kMpmathNearCritical));

TEST(TukeyQuantile, IsTheQWhoseTailMpmathGives) {
  for (const TailCase& c : kMpmathNearCritical) {
    const double alpha = std::strtod(std::string(c.expected).c_str(), nullptr);
    EXPECT_NEAR(families::tukey_quantile(alpha, c.groups, c.df) / c.q, 1, 1e-14) << "k " << c.groups << " df " << c.df;
  }
}

// One df, far out: s is half-normal, with the density sqrt(2/pi) (1 - s^2/2 + ...)
// near 0, so P(Q > q) = sqrt(2/pi) (E[R_k] / q - E[R_k^3] / (6 q^3) + ...), the tail
// sqrt(2/pi) E[R_k] / q to 1e-20 relative from q = 1e10 on. The expected range
// E[R_k] = int (1 - Phi^k - (1 - Phi)^k) dz is from mpmath 1.3.0 at 40 digits
// (3/sqrt(pi) for k = 3: the tail is 3 sqrt 2 / (pi q)).
const QuantileCase kOneDfLimitQuantiles[] = {
    {3, 1, 1e-10, "13504744742.35659104332799"},  {4, 1, 1e-10, "16426454347.8110724988579"},
    {5, 1, 1e-10, "18558227965.60002950826477"},  {6, 1, 1e-10, "20221687809.66162385926343"},
    {7, 1, 1e-10, "21577644986.96493644571129"},  {8, 1, 1e-10, "22717374098.95522292872906"},
    {12, 1, 1e-10, "25998711597.74180362999672"}, {16, 1, 1e-10, "28181145340.58319722866863"},
    {25, 1, 1e-10, "31361883684.85342428897258"}, {33, 1, 1e-10, "33230429211.15516255575678"},
    {50, 1, 1e-10, "35890022499.98054172863371"}, {64, 1, 1e-10, "37400574928.47773417773639"},
    {83, 1, 1e-10, "38940862089.39750179250936"}, {100, 1, 1e-10, "40015404945.68666717098603"},
};

TEST(TukeyQuantile, MeetsTheOneDfLimitTo1e14) {
  for (const QuantileCase& c : kOneDfLimitQuantiles) {
    EXPECT_TRUE(WithinRelative(c.expected, families::tukey_quantile(c.alpha, c.groups, c.df), 1e-14L)) << c.groups;
  }
}

const TailCase kOneDfLimitTails[] = {
    {3, 1, 1e100, "1.350474474235659104332799e-100"},
    {3, 1, 1e300, "1.350474474235659104332799e-300"},
};

TEST(TukeyTail, MeetsTheOneDfLimitTo1e12) {
  for (const TailCase& c : kOneDfLimitTails) {
    EXPECT_TRUE(WithinRelative(c.expected, families::tukey_upper_tail(c.q, c.groups, c.df), 1e-12L)) << c.q;
  }
}

// Harter (1960), "Tables of range and studentized range", the upper 5 % points.
const QuantileCase kHarter[] = {
    {2, 1, 0.05, "17.97"},  {3, 1, 0.05, "26.98"},  {10, 1, 0.05, "49.07"}, {3, 5, 0.05, "4.602"},
    {5, 5, 0.05, "5.673"},  {3, 10, 0.05, "3.877"}, {4, 10, 0.05, "4.327"}, {5, 10, 0.05, "4.654"},
    {3, 20, 0.05, "3.578"}, {5, 20, 0.05, "4.232"}, {10, 20, 0.05, "5.008"}, {3, 60, 0.05, "3.399"},
    {10, 60, 0.05, "4.646"}, {2, kInf, 0.05, "2.772"}, {3, kInf, 0.05, "3.314"}, {4, kInf, 0.05, "3.633"},
    {5, kInf, 0.05, "3.858"}, {10, kInf, 0.05, "4.474"}, {20, kInf, 0.05, "5.012"},
};

TEST(TukeyQuantile, MeetsHartersTableAtItsDigits) {
  for (const QuantileCase& c : kHarter) {
    const int decimals = static_cast<int>(c.expected.size() - c.expected.find('.') - 1);
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, families::tukey_quantile(c.alpha, c.groups, c.df));
    EXPECT_EQ(text, std::string(c.expected)) << "k " << c.groups << " df " << c.df;
  }
}

// Two means: the range is |t| sqrt 2, so both come from the exact t.
TEST(TukeyQuantile, TwoGroupsAreTheExactTTimesRootTwo) {
  for (const double df : {1.0, 7.5, 60.0, kInf}) {
    EXPECT_EQ(families::tukey_quantile(0.05, 2, df), exact::critical_t(df, 0.05, 2) * std::numbers::sqrt2);
    EXPECT_EQ(families::tukey_upper_tail(4, 2, df), exact::p_value_t(df, 4 / std::numbers::sqrt2, 2));
  }
}

// The quantile is the root of its own tail: the tail there is alpha to a few
// ulp, on either side of the middle and far out.
TEST(TukeyQuantile, ItsTailIsAlpha) {
  for (const double alpha : {0.5, 0.05, 1e-10}) {
    for (const int groups : {3, 17, 100}) {
      for (const double df : {1.0, 4.5, 200.0, kInf}) {
        const double q = families::tukey_quantile(alpha, groups, df);
        EXPECT_NEAR(families::tukey_upper_tail(q, groups, df) / alpha, 1, 1e-14)
            << "alpha " << alpha << " k " << groups << " df " << df;
      }
    }
  }
}

// The same bits on every thread, eight at once.
TEST(TukeyQuantile, IsTheSameOnEveryThread) {
  const auto values = [] {
    std::vector<double> out;
    for (const int groups : {3, 10, 50}) {
      for (const double df : {2.0, 30.0, kInf}) out.push_back(families::tukey_quantile(0.01, groups, df));
    }
    out.push_back(families::tukey_upper_tail(12, 5, 60));
    return out;
  };
  const std::vector<double> here = values();
  std::vector<std::vector<double>> there(8);
  std::vector<std::thread> threads;
  for (auto& slot : there) threads.emplace_back([&slot, &values] { slot = values(); });
  for (auto& thread : threads) thread.join();
  for (const auto& slot : there) EXPECT_EQ(slot, here);
}

TEST(TukeyTail, IsOneAtOrBelowZeroAndFallsWithQ) {
  EXPECT_EQ(families::tukey_upper_tail(0, 5, 10), 1);
  EXPECT_EQ(families::tukey_upper_tail(-3, 5, 10), 1);
  double previous = 1;
  for (double q = 0.25; q < 40; q *= 1.5) {
    const double tail = families::tukey_upper_tail(q, 7, 12);
    EXPECT_LT(tail, previous) << q;
    previous = tail;
  }
}

}  // namespace
}  // namespace bonferroni
