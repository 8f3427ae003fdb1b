// Dunnett's many-to-one critical values against mpmath 1.3.0 at 34 digits,
// met to 1e-12 relative, two- and one-sided, equal and unequal sizes, in two
// forms apart from the code's (tests/families/references.py): the product form
// over the common factor by Gauss-Legendre panels, tanh-sinh in ln s; and for
// two comparisons Plackett's identity, which integrates over the correlation
// and shares no step with the product form. Roots by the secant method to 32
// digits. Also the correlation structure the sizes give.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <string>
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
// equal sizes given as that many 1s): the product form.
const DunnettCase kMpmath[] = {
    {1, kInf, 0.05, {3}, "1.9163319446876163742236038847843"},
    {1, 10, 0.05, {4}, "2.3375590695763034876466238906608"},
    {2, kInf, 0.01, {10}, "3.2189528282028138531295972285152"},
    {2, kInf, 0.05, {50}, "3.1305716345141330036077193251177"},
    // Unequal sizes, the control first: three treatments of one size apart
    // from the control's, two, and four all different (four correlations).
    {1, kInf, 0.05, {10, 5, 5, 5}, "2.09242403505763614681944333804"},
    {1, kInf, 0.01, {10, 5, 5, 5}, "2.7011274080930712217839637764275"},
    {2, kInf, 0.05, {10, 5, 5, 5}, "2.3719791482121473081992645891378"},
    {2, kInf, 0.01, {10, 5, 5, 5}, "2.927521894658459810562133816633"},
    {1, kInf, 0.05, {20, 10, 30}, "1.9234161151441423384720719224012"},
    {1, kInf, 0.01, {20, 10, 30}, "2.5617809022702701862726860168815"},
    {2, kInf, 0.05, {20, 10, 30}, "2.2176072895475517721035771736354"},
    {2, kInf, 0.01, {20, 10, 30}, "2.7973854686944914261496090580979"},
    {1, kInf, 0.05, {6, 6, 12, 24, 48}, "2.0735997895904632807840777344939"},
    {1, kInf, 0.01, {6, 6, 12, 24, 48}, "2.7104264908499226294800380298234"},
    {2, kInf, 0.05, {6, 6, 12, 24, 48}, "2.3675213194378376174278539644049"},
    {2, kInf, 0.01, {6, 6, 12, 24, 48}, "2.9446462859749726615435521328331"},
};

// mpmath 1.3.0, 34 digits (references.py dunnett-pair TAILS DF ALPHA START N0 N1 N2):
// two comparisons by Plackett's identity. Where both forms were run they agree
// to all 32 digits: 20, 10, 30 with a known variance, and two-sided at 12 df,
// where the product form's tail at this form's root is 0.05 to 32 digits
// (dunnett-tail 2 12 2.5105849755176532403240954268838 20 10 30 gives
// 0.050000000000000000000000000000001). The designs: correlation
// sqrt(0.2), 0.945 (a small control), 0.017 (a large one), and one half (equal
// sizes); df from 1 up, fractional too; alpha from 1e-10 to 0.5.
const DunnettCase kPlackett[] = {
    {1, 1, 0.05, {20, 10, 30}, "9.6744630559835984753572684655942"},
    {1, 1, 1e-8, {20, 10, 30}, "48565529.664570970504270162379526"},
    {1, 9.5, 0.5, {20, 10, 30}, "0.42414520740900037357707927858844"},
    {1, 9.5, 1e-10, {20, 10, 30}, "29.834009426836348390595393336396"},
    {1, 12, 0.05, {20, 10, 30}, "2.117623165958852254598986970639"},
    {1, 12, 1e-8, {20, 10, 30}, "13.775268030137387342918781813278"},
    {1, 61, 0.05, {20, 10, 30}, "1.9589779676694739352753907413253"},
    {1, 61, 1e-8, {20, 10, 30}, "6.6292109092799008006990030239314"},
    {1, kInf, 1e-8, {20, 10, 30}, "5.7307047369178139052325065322232"},
    {2, 1, 0.05, {20, 10, 30}, "17.501351950268389074129631962319"},
    {2, 1, 1e-8, {20, 10, 30}, "87623194.490121289882952973260211"},
    {2, 9.5, 0.5, {20, 10, 30}, "1.0538989157850346154895307639039"},
    {2, 9.5, 1e-10, {20, 10, 30}, "32.113046002602347938883337595412"},
    {2, 12, 0.05, {20, 10, 30}, "2.5105849755176532403240954268838"},
    {2, 12, 1e-8, {20, 10, 30}, "14.641216766631593608909780063748"},
    {2, 61, 0.05, {20, 10, 30}, "2.2703558624005557706607417900354"},
    {2, 61, 1e-8, {20, 10, 30}, "6.8051346941725571426497806424079"},
    {2, kInf, 1e-8, {20, 10, 30}, "5.8471541607306025185650868399593"},
    {1, 1, 0.05, {2, 40, 30}, "7.3746755434474719734980159691822"},
    {1, 1, 1e-8, {2, 40, 30}, "37113821.282878022544793078971908"},
    {1, 12, 0.05, {2, 40, 30}, "1.9196298909342773520284647044909"},
    {1, 12, 1e-8, {2, 40, 30}, "13.406425238184649781268438714351"},
    {1, 61, 0.05, {2, 40, 30}, "1.791891688581617061741366287193"},
    {1, 61, 1e-8, {2, 40, 30}, "6.574836471810065224146413328451"},
    {1, kInf, 0.05, {2, 40, 30}, "1.7630759181880276686074354852358"},
    {1, kInf, 1e-8, {2, 40, 30}, "5.7007142233615497696174828942407"},
    {2, 1, 0.05, {2, 40, 30}, "14.644357078717688679516455455913"},
    {2, 1, 1e-8, {2, 40, 30}, "73344754.696789187432227918368692"},
    {2, 12, 0.05, {2, 40, 30}, "2.3206930899949484967946402521645"},
    {2, 12, 1e-8, {2, 40, 30}, "14.252414396313804800105652436008"},
    {2, 61, 0.05, {2, 40, 30}, "2.1199014265180092316776641106176"},
    {2, 61, 1e-8, {2, 40, 30}, "6.75195316170241562231354220333"},
    {2, kInf, 0.05, {2, 40, 30}, "2.0756111803757295001691050658337"},
    {2, kInf, 1e-8, {2, 40, 30}, "5.8186611395398228635882525513687"},
    {1, 1, 0.05, {100, 1, 3}, "10.795354293784018256622759331647"},
    {1, 1, 1e-8, {100, 1, 3}, "54146966.868188977673944254039554"},
    {1, 12, 0.05, {100, 1, 3}, "2.1634970015169378393457334589878"},
    {1, 12, 1e-8, {100, 1, 3}, "13.802869502906959705009469894881"},
    {1, 61, 0.05, {100, 1, 3}, "1.9922377704743250468154104070449"},
    {1, 61, 1e-8, {100, 1, 3}, "6.6294774091444016702841045271454"},
    {1, kInf, 0.05, {100, 1, 3}, "1.9539760033761971483096718071054"},
    {1, kInf, 1e-8, {100, 1, 3}, "5.7307288674783259893055026889752"},
    {2, 1, 0.05, {100, 1, 3}, "17.982523545650312693321993593945"},
    {2, 1, 1e-8, {100, 1, 3}, "90028385.926498257752992566984448"},
    {2, 12, 0.05, {100, 1, 3}, "2.5401724093806183768157390286558"},
    {2, 12, 1e-8, {100, 1, 3}, "14.667943229880199823972484581787"},
    {2, 61, 0.05, {100, 1, 3}, "2.2912189596338077140319317035016"},
    {2, 61, 1e-8, {100, 1, 3}, "6.8053663174851096642212560874159"},
    {2, kInf, 0.05, {100, 1, 3}, "2.2364524317804670048802481085124"},
    {2, kInf, 1e-8, {100, 1, 3}, "5.847172144607980594380586222054"},
    {1, 5, 0.01, {3}, "3.89962801012511049315268596815"},
    {2, 5, 0.01, {3}, "4.6274622680758374545815138148594"},
    {1, kInf, 0.5, {3}, "0.39351901021575270674855317719006"},
    {2, kInf, 0.5, {3}, "1.003099856153929339192263531313"},
    {1, 2, 1e-10, {3}, "89693.862128869507652311611865639"},
    {2, 2, 1e-10, {3}, "124552.3542633386950788660011121"},
};

class DunnettQuantile : public ::testing::TestWithParam<DunnettCase> {};

TEST_P(DunnettQuantile, MeetsTheMpmathReferenceTo1e12) {
  const DunnettCase& c = GetParam();
  EXPECT_TRUE(WithinRelative(c.expected, families::dunnett_quantile(c.alpha, design_of(c.sizes), c.df, c.tails),
                             1e-12L));
}

INSTANTIATE_TEST_SUITE_P(Mpmath, DunnettQuantile, ::testing::ValuesIn(kMpmath));
INSTANTIATE_TEST_SUITE_P(Plackett, DunnettQuantile, ::testing::ValuesIn(kPlackett));

struct DunnettTailCase {
  int tails;
  double df;
  double c;
  std::vector<double> sizes;  // as in DunnettCase
  std::string_view expected;  // P(max T_i > c) or P(max |T_i| > c)
};

void PrintTo(const DunnettTailCase& c, std::ostream* out) {
  *out << "tails " << c.tails << " df " << c.df << " c " << c.c << " sizes";
  for (const double size : c.sizes) *out << ' ' << size;
  *out << " expected " << c.expected;
}

// mpmath 1.3.0, 34 digits (references.py dunnett-tail TAILS DF C N0 N1 ...): the
// product form's tail at a c near the critical value, with finite df, where a
// quantile would take the secant method several of these integrals. The tail
// is the reference, and the quantile at that tail is c itself (the tail's
// rounding to a double moves it by under 2e-16 relative).
const DunnettTailCase kMpmathTails[] = {
    {2, 20, 2.540349609941647, {4}, "0.049999999999999997275268512119401"},
    {2, 45, 2.5312767680381736, {5}, "0.049999999999999968545389750994351"},
    {1, 5, 6.1870491332020086, {50}, "0.009999999999999997013834792448244"},
    {2, 61, 2.418212409206308, {20, 10, 15, 30}, "0.049999999999999985712777809698358"},
    {1, 20, 2.2017769385759385, {6, 6, 12, 24, 48}, "0.049999999999999987348441320275226"},
    {2, 8, 2.924237916159189, {10, 5, 5, 5}, "0.050000000000000034539557056167069"},
    {1, 61, 2.7807453130739654, {20, 10, 15, 30}, "0.010000000000000008304799398449642"},
    {2, 5, 5.001514660783747, {6, 6, 12, 24, 48}, "0.010000000000000006167047013568949"},
    {2, 1, 26.570456708084443, {10}, "0.050000000000000005564984744795579"},
    {2, 1, 20.104140989220806, {6, 6, 12, 24, 48}, "0.050000000000000004274647598653853"},
    {1, 3, 642.2860399036742, {10, 5, 5, 5}, "1.0000000000000005208753747457094e-8"},
};

class DunnettTail : public ::testing::TestWithParam<DunnettTailCase> {};

TEST_P(DunnettTail, MeetsTheMpmathReferenceTo1e12) {
  const DunnettTailCase& c = GetParam();
  EXPECT_TRUE(WithinRelative(c.expected, families::dunnett_upper_tail(c.c, design_of(c.sizes), c.df, c.tails),
                             1e-12L));
}

TEST_P(DunnettTail, ItsQuantileIsCTo1e12) {
  const DunnettTailCase& c = GetParam();
  const double alpha = std::strtod(std::string(c.expected).c_str(), nullptr);
  EXPECT_NEAR(families::dunnett_quantile(alpha, design_of(c.sizes), c.df, c.tails) / c.c, 1, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Mpmath, DunnettTail, ::testing::ValuesIn(kMpmathTails));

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
