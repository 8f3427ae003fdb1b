// Storey's q-values and the estimate of pi0 against R's qvalue 2.30.0 (Debian's
// r-bioc-qvalue) in R 4.2.2 Patched (2022-11-10 r83330), each value printed
// with sprintf("%.17g"):
//   qvalue(p, pi0.method = "smoother" | "bootstrap", lfdr.out = FALSE), qvalue(p, lambda = l, lfdr.out = FALSE)
//   pi0est(p, ...)$pi0
// on the forty p-values set.seed(11); p <- round(c(runif(28), rbeta(12, .25, 6)), 3); p[9] <- NA,
// and on generated sets. A fixed lambda and the bootstrap agree to 1e-12
// relative, the smoother (an optimiser's fit, which takes R's path) to 1e-10.
// The two-stage procedure against the same R: with bh <- p.adjust(p, "BH", n = n) and
// r <- sum(bh <= alpha / (1 + alpha), na.rm = TRUE), statsmodels' fdr_tsbky
// definition, pmin(1, bh * ((n - r) * 1.0 / n) * (1 + alpha)) (without the
// factor (n - r) / n when r is 0 or n), to the bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "adjust/adjust.hpp"
#include "adjust/q_values.hpp"
#include "support/ulps.hpp"

namespace bonferroni {
namespace {

using adjust::Pi0Choice;
using adjust::Pi0Fallback;
using adjust::Pi0Method;
using test_support::WithinUlps;

// Marks the entry that is NA in R, both in the p-values and in the expected answers. NaN compares
// unequal to itself, so the checks below have to test for it by name.
constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

// One entry is missing, which leaves 39 p-values, the default number of tests. The list is
// unsorted on purpose of the comparison: answers are written back to the place of their p-value,
// and the expected vectors below follow this same order.
const std::vector<double> kForty{
    0.27700000000000002, 0.001, 0.51100000000000001, 0.014, 0.065000000000000002, 0.95499999999999996,
    0.085999999999999993, 0.28999999999999998, kMissing, 0.123, 0.17499999999999999, 0.441, 0.90700000000000003,
    0.85099999999999998, 0.73399999999999999, 0.57399999999999995, 0.48199999999999998, 0.33100000000000002, 0.158,
    0.47999999999999998, 0.20399999999999999, 0.68000000000000005, 0.36399999999999999, 0.34999999999999998, 0.062,
    0.48299999999999998, 0.39900000000000002, 0.016, 0.036999999999999998, 0.14799999999999999,
    0.043999999999999997, 0.0040000000000000001, 0.025000000000000001, 0.037999999999999999, 0.121, 0, 0.002, 0.12,
    0.28000000000000003, 0.035000000000000003};

// An expected NaN is met by NaN alone. An expected 0 leaves no tolerance and has to be met
// exactly, and a NaN where a number is expected fails, since the comparison with it is false.
bool near(double expected, double actual, double relative) {
  if (std::isnan(expected)) return std::isnan(actual);
  return std::fabs(actual - expected) <= relative * std::fabs(expected);
}

TEST(QValues, EqualRsQvalueOnFortyPValuesWithTiesAMissingOneAndZero) {
  struct Case {
    std::string_view name;
    Pi0Choice choice;
    double pi0;
    std::vector<double> q;
  };
  // For a fixed lambda, pi0 is the share of p-values from lambda up, divided by 1 - lambda. Seven
  // of the 39 lie above 0.5, giving 7 / (39 x 0.5) = 0.35897, and three above 0.8, giving 3 / (39
  // x 0.2) = 0.38462. The bootstrap arrives at the same pi0 as lambda 0.5, so those two cases
  // expect the same q-values.
  const Case cases[]{
      {"smoother", {Pi0Method::kSmoother, 0.5}, 0.45656016877812361,
       {0.21515397953669071, 0.0089029232911734101, 0.27572083647209777, 0.047482257552924852, 0.089029232911734105,
        0.43601496118310801, 0.1093787718629876, 0.21515397953669071, kMissing, 0.12883053703697991,
        0.15580115759553465, 0.26875699685229731, 0.42499744342601498, 0.40953447139397686, 0.36304142754007124,
        0.30060458641961985, 0.26875699685229731, 0.23574940875027192, 0.14806967157951567, 0.26875699685229731,
        0.17297108108565482, 0.34594216217130969, 0.240049190962009, 0.23969408860851485, 0.089029232911734105,
        0.26875699685229731, 0.25373331379844216, 0.047482257552924852, 0.067662217012917913, 0.14640362745485164,
        0.071223386329387281, 0.01780584658234682, 0.063592309222667218, 0.067662217012917913, 0.12883053703697991,
        0, 0.011870564388231213, 0.12883053703697991, 0.21515397953669071, 0.067662217012917913}},
      {"bootstrap", {Pi0Method::kBootstrap, 0.5}, 0.35897435897435898,
       {0.16916666666666666, 0.0070000000000000001, 0.21678787878787881, 0.037333333333333329, 0.070000000000000007,
        0.34282051282051279, 0.085999999999999993, 0.16916666666666666, kMissing, 0.10129411764705881,
        0.12249999999999998, 0.21131249999999999, 0.33415789473684215, 0.32200000000000001, 0.28544444444444439,
        0.2363529411764706, 0.21131249999999999, 0.18536000000000002, 0.11642105263157895, 0.21131249999999999,
        0.13599999999999998, 0.27200000000000002, 0.18874074074074074, 0.18846153846153843, 0.070000000000000007,
        0.21131249999999999, 0.19949999999999998, 0.037333333333333329, 0.053199999999999997, 0.11511111111111111,
        0.056000000000000001, 0.014, 0.050000000000000003, 0.053199999999999997, 0.10129411764705881, 0,
        0.0093333333333333324, 0.10129411764705881, 0.16916666666666666, 0.053199999999999997}},
      {"lambda 0.5", {Pi0Method::kFixedLambda, 0.5}, 0.35897435897435898,
       {0.16916666666666666, 0.0070000000000000001, 0.21678787878787881, 0.037333333333333329, 0.070000000000000007,
        0.34282051282051279, 0.085999999999999993, 0.16916666666666666, kMissing, 0.10129411764705881,
        0.12249999999999998, 0.21131249999999999, 0.33415789473684215, 0.32200000000000001, 0.28544444444444439,
        0.2363529411764706, 0.21131249999999999, 0.18536000000000002, 0.11642105263157895, 0.21131249999999999,
        0.13599999999999998, 0.27200000000000002, 0.18874074074074074, 0.18846153846153843, 0.070000000000000007,
        0.21131249999999999, 0.19949999999999998, 0.037333333333333329, 0.053199999999999997, 0.11511111111111111,
        0.056000000000000001, 0.014, 0.050000000000000003, 0.053199999999999997, 0.10129411764705881, 0,
        0.0093333333333333324, 0.10129411764705881, 0.16916666666666666, 0.053199999999999997}},
      {"lambda 0.8", {Pi0Method::kFixedLambda, 0.8}, 0.38461538461538475,
       {0.18125000000000005, 0.0075000000000000023, 0.23227272727272738, 0.040000000000000015, 0.075000000000000025,
        0.36730769230769245, 0.092142857142857165, 0.18125000000000005, kMissing, 0.1085294117647059,
        0.13125000000000003, 0.22640625000000009, 0.35802631578947386, 0.34500000000000014, 0.3058333333333334,
        0.25323529411764717, 0.22640625000000009, 0.19860000000000008, 0.1247368421052632, 0.22640625000000009,
        0.14571428571428577, 0.29142857142857154, 0.2022222222222223, 0.20192307692307696, 0.075000000000000025,
        0.22640625000000009, 0.21375000000000005, 0.040000000000000015, 0.057000000000000016, 0.12333333333333338,
        0.060000000000000019, 0.015000000000000005, 0.053571428571428589, 0.057000000000000016, 0.1085294117647059,
        0, 0.010000000000000004, 0.1085294117647059, 0.18125000000000005, 0.057000000000000016}},
  };
  // One ranking serves all four estimates and their q-values. Nothing a case does to it may change
  // what the next case sees.
  const adjust::RankedPValues ranking(kForty);
  for (const Case& c : cases) {
    const double relative = c.choice.method == Pi0Method::kSmoother ? 1e-10 : 1e-12;
    const adjust::Pi0Estimate estimate = adjust::estimate_pi0(ranking, c.choice);
    EXPECT_EQ(estimate.fallback, Pi0Fallback::kNone) << c.name;
    EXPECT_TRUE(near(c.pi0, estimate.pi0, relative)) << c.name << ": " << estimate.pi0;
    std::vector<double> q(kForty.size());
    // A q-value is pi0 x 39 x p / rank, lowered to the least such value at any higher rank. With
    // pi0 x 39 = 14, p = 0.277 at rank 22 gives 0.1763 and 0.28 at rank 23 gives 0.1704, but 0.29
    // at rank 24 gives 0.16917, which all three then share.
    adjust::q_values(ranking, estimate.pi0, q);
    for (std::size_t i = 0; i < q.size(); ++i) EXPECT_TRUE(near(c.q[i], q[i], relative)) << c.name << ", " << i;
  }
}

// p(i) = u(i)^6 for i mod 100 below `share`, else u(i), with
// u(i) = (i * 0.6180339887498949) %% 1, i = 1..n: a share of signals in
// uniform noise, the same in R and here.
std::vector<double> golden_p_values(std::size_t n, std::size_t share) {
  std::vector<double> p(n);
  // The count starts at 1 as in R, and the index is shifted when stored. Starting at 0 would
  // change both the values and which of them are signals.
  for (std::size_t i = 1; i <= n; ++i) {
    // Multiples of this constant, taken modulo 1, spread evenly over the unit interval. That gives
    // noise without a random generator, whose stream would have to be matched between R and C++.
    const double x = static_cast<double>(i) * 0.6180339887498949;
    const double u = x - std::floor(x);
    // The sixth power pushes values towards 0, so 0.5 becomes 0.0156. With a share of 10, the
    // indices 1 to 9 and 100 are signals, ten in each hundred, and a share of 0 leaves plain
    // noise.
    p[i - 1] = i % 100 < share ? std::pow(u, 6) : u;
  }
  return p;
}

TEST(QValues, EstimatePi0AsRsPi0estOnSetsOfEachSize) {
  struct Row {
    std::size_t n;
    std::size_t share;
    double smoother, bootstrap, half, four_fifths;
  };
  // The first row's last value is 17 p-values from 0.8 up out of 100, over 0.2. It reads
  // 0.8500000000000002 because 1 - 0.8 is slightly less than 0.2 in doubles, and that rounding is
  // part of the expected answer.
  const Row rows[]{
      {100, 10, 0.84896618861527195, 0.92500000000000004, 0.90000000000000002, 0.8500000000000002},
      {100, 40, 0.64420967131256557, 0.69999999999999996, 0.66000000000000003, 0.65000000000000013},
      {1000, 10, 0.91435435486145689, 0.92749999999999999, 0.92200000000000004, 0.91000000000000014},
      {1000, 40, 0.68278125522020194, 0.68727272727272726, 0.68600000000000005, 0.66500000000000015},
      {10000, 10, 0.91245906158147239, 0.92349999999999999, 0.92120000000000002, 0.9175000000000002},
      {10000, 40, 0.65851266124085406, 0.67533333333333345, 0.68640000000000001, 0.6705000000000001},
  };
  for (const Row& row : rows) {
    const std::vector<double> p = golden_p_values(row.n, row.share);
    const adjust::RankedPValues ranking(p);
    EXPECT_TRUE(near(row.smoother, adjust::estimate_pi0(ranking, {Pi0Method::kSmoother}).pi0, 1e-10)) << row.n;
    // No ulp is allowed here or for the fixed lambdas. These estimates are a few divisions of
    // counts, so an equivalent formula in another order of operations could already fail.
    EXPECT_TRUE(WithinUlps(row.bootstrap, adjust::estimate_pi0(ranking, {Pi0Method::kBootstrap}).pi0, 0)) << row.n;
    EXPECT_TRUE(WithinUlps(row.half, adjust::estimate_pi0(ranking, {Pi0Method::kFixedLambda, 0.5}).pi0, 0)) << row.n;
    EXPECT_TRUE(WithinUlps(row.four_fifths, adjust::estimate_pi0(ranking, {Pi0Method::kFixedLambda, 0.8}).pi0, 0))
        << row.n;
  }
}

// Where R's qvalue stops ("missing or infinite values in inputs are not
// allowed": none of these reaches lambda's top, 0.95), the estimate is the
// conservative pi0 = 1 and says why, so the q-values are Benjamini-Hochberg's.
TEST(QValues, GivenWhereRsQvalueStops) {
  std::vector<double> tenth_to_94;  // R's seq(0, .94, .01)
  // Each value is a multiple of 0.01 and not a running sum, so rounding errors do not pile up over
  // the 95 values. Despite the vector's name, the values start at 0.
  for (int i = 0; i <= 94; ++i) tenth_to_94.push_back(i * 0.01);
  std::vector<double> truncated;  // a realistic set cut off at 0.9
  for (const double p : golden_p_values(2000, 20)) {
    if (p <= 0.9) truncated.push_back(p);
  }
  // The largest values are 0.937, 0.94 and at most 0.9, so each set ends below 0.95 for a
  // different reason: a small sample, a regular grid and a cut-off.
  const std::vector<std::vector<double>> sets{
      // set.seed(1); rbeta(10, .5, .5)
      {0.88442943780055205, 0.3573223833324824, 0.25791458986819688, 0.93695139599311961, 0.17186388923219065,
       0.082048652832375557, 0.72686961224193114, 0.0048561633751728608, 0.22221423738893561, 0.88262636209564516},
      tenth_to_94,
      truncated,
  };
  for (const std::vector<double>& p : sets) {
    const adjust::RankedPValues ranking(p);
    std::vector<double> bh(p.size());
    ranking.adjust(adjust::Method::kBenjaminiHochberg, bh);
    for (const Pi0Method method : {Pi0Method::kSmoother, Pi0Method::kBootstrap}) {
      const adjust::Pi0Estimate estimate = adjust::estimate_pi0(ranking, {method});
      EXPECT_EQ(estimate.pi0, 1.0) << p.size();
      // The fallback is checked apart from pi0, since an estimate of 1 alone does not show that
      // the p-values stopped short. The largest p-value is returned with it and has to be the
      // input's own double, unchanged.
      EXPECT_EQ(estimate.fallback, Pi0Fallback::kTruncated) << p.size();
      EXPECT_EQ(estimate.largest_p, *std::max_element(p.begin(), p.end()));
      std::vector<double> q(p.size());
      adjust::q_values(ranking, estimate.pi0, q);
      // With pi0 = 1 the factor changes nothing, so the q-values have to equal the adjusted values
      // bit for bit, with no tolerance.
      for (std::size_t i = 0; i < p.size(); ++i) EXPECT_EQ(q[i], bh[i]) << p.size() << ", " << i;
    }
  }
  // A fixed lambda above every p-value estimates pi0 = 0, which R refuses.
  const adjust::RankedPValues ranking(tenth_to_94);
  // No p-value reaches 0.95, so the count is 0 and pi0 would be 0, which would turn each q-value
  // into 0. The estimate becomes 1 here too, but under its own reason: the cause is the chosen
  // lambda, not the check made for the smoother and the bootstrap.
  const adjust::Pi0Estimate above = adjust::estimate_pi0(ranking, {Pi0Method::kFixedLambda, 0.95});
  EXPECT_EQ(above.pi0, 1.0);
  EXPECT_EQ(above.fallback, Pi0Fallback::kNotPositive);
}

// Tests beyond the p-values given count as p-values of 1: they raise the
// estimate and the q-values as the ones written out would.
TEST(QValues, TestsWithoutAPValueCountAsOnes) {
  const std::vector<double> given = golden_p_values(300, 30);
  std::vector<double> with_ones = given;
  // Appending the 100 ones keeps the first 300 places, so the two answers can be compared index by
  // index.
  with_ones.resize(400, 1.0);
  const adjust::RankedPValues short_ranking(given, 400);
  const adjust::RankedPValues long_ranking(with_ones);
  for (const Pi0Choice choice : {Pi0Choice{Pi0Method::kSmoother}, Pi0Choice{Pi0Method::kBootstrap},
                                 Pi0Choice{Pi0Method::kFixedLambda, 0.6}}) {
    // The estimate from the written-out set goes into both calls below. A difference in the
    // q-values then comes from the way q_values counts the tests, not from the estimate.
    const double pi0 = adjust::estimate_pi0(long_ranking, choice).pi0;
    EXPECT_EQ(adjust::estimate_pi0(short_ranking, choice).pi0, pi0);
    // The answer has one place for each p-value given, not one for each test: 300 for the short
    // ranking even though it counts 400 tests.
    std::vector<double> short_q(given.size()), long_q(with_ones.size());
    adjust::q_values(short_ranking, pi0, short_q);
    adjust::q_values(long_ranking, pi0, long_q);
    for (std::size_t i = 0; i < given.size(); ++i) EXPECT_EQ(short_q[i], long_q[i]) << i;
  }
}

TEST(QValues, NeverAboveBenjaminiHochbergAndInTheOrderOfThePValues) {
  for (const std::size_t share : {0, 5, 50}) {
    const std::vector<double> p = golden_p_values(5000, share);
    const adjust::RankedPValues ranking(p);
    std::vector<double> bh(p.size()), q(p.size());
    ranking.adjust(adjust::Method::kBenjaminiHochberg, bh);
    // The pi0 of 1 is the limiting case, where q-values and Benjamini-Hochberg values meet. The
    // estimate made with the default choice tests the usual case below it.
    for (const double pi0 : {1.0, adjust::estimate_pi0(ranking, {}).pi0}) {
      adjust::q_values(ranking, pi0, q);
      double last = 0;
      // The ranking runs from the smallest p-value up, and index leads back to the place in the
      // input. Walking it this way lets one running value check that the q-values never fall.
      for (const auto& r : ranking.ranked()) {
        EXPECT_LE(q[r.index], bh[r.index]);
        EXPECT_GE(q[r.index], last);
        last = q[r.index];
      }
    }
  }
}

TEST(QValues, RefuseAFixedLambdaOutsideTheUnitInterval) {
  const adjust::RankedPValues ranking(kForty);
  // At lambda = 1 the divisor 1 - lambda is 0. NaN fails both a test for below 0 and a test for at
  // least 1, so a range check has to be written to catch it. Lambda = 0 is accepted, as its
  // divisor is 1.
  for (const double lambda : {-0.1, 1.0, kMissing}) {
    EXPECT_THROW(adjust::estimate_pi0(ranking, {Pi0Method::kFixedLambda, lambda}), std::invalid_argument) << lambda;
  }
  EXPECT_NO_THROW(adjust::estimate_pi0(ranking, {Pi0Method::kFixedLambda, 0}));
}

TEST(TwoStage, EqualsTheDefinitionInR) {
  struct Case {
    double alpha;
    std::size_t tests;
    std::size_t first_stage;
    std::vector<double> adjusted;
  };
  // In the first case the level is 0.05 / 1.05 = 0.0476. Rank 4 has 39 x 0.004 / 4 = 0.039 and
  // passes, and no later rank does, so r = 4. The p-value 0.001 then goes from 0.0195 to 0.0195 x
  // 35/39 x 1.05 = 0.018375. With 60 tests rank 4 gives 0.06, so only three are rejected.
  const Case cases[]{
      {0.05, 39, 4,
       {0.44406249999999997, 0.018375000000000002, 0.56906818181818186, 0.098000000000000018, 0.18375000000000002,
        0.89990384615384611, 0.22575000000000001, 0.44406249999999997, kMissing, 0.26589705882352938,
        0.32156250000000003, 0.55469531250000004, 0.87716447368421069, 0.84524999999999995, 0.74929166666666669,
        0.6204264705882353, 0.55469531250000004, 0.48657000000000006, 0.30560526315789477, 0.55469531250000004,
        0.35699999999999998, 0.71400000000000008, 0.49544444444444447, 0.49471153846153842, 0.18375000000000002,
        0.55469531250000004, 0.52368749999999997, 0.098000000000000018, 0.13965000000000002, 0.30216666666666669,
        0.14700000000000002, 0.036750000000000005, 0.13125000000000001, 0.13965000000000002, 0.26589705882352938, 0,
        0.024500000000000004, 0.26589705882352938, 0.44406249999999997, 0.13965000000000002}},
      {0.05, 60, 3,
       {0.72318749999999998, 0.029925, 0.92676818181818177, 0.15959999999999999, 0.29924999999999996,
        0.99749999999999994, 0.36764999999999998, 0.72318749999999998, kMissing, 0.43303235294117642,
        0.52368749999999997, 0.90336093750000002, 0.99749999999999994, 0.99749999999999994, 0.99749999999999994,
        0.99749999999999994, 0.90336093750000002, 0.79241399999999995, 0.49769999999999998, 0.90336093750000002,
        0.58140000000000003, 0.99749999999999994, 0.80686666666666662, 0.80567307692307677, 0.29924999999999996,
        0.90336093750000002, 0.85286249999999997, 0.15959999999999999, 0.22742999999999997, 0.49210000000000004,
        0.23939999999999997, 0.05985, 0.21375, 0.22742999999999997, 0.43303235294117642, 0, 0.039899999999999998,
        0.43303235294117642, 0.72318749999999998, 0.22742999999999997}},
      {0.2, 39, 11,
       {0.40599999999999997, 0.016799999999999999, 0.52029090909090914, 0.089599999999999999, 0.16800000000000001,
        0.8227692307692307, 0.20639999999999997, 0.40599999999999997, kMissing, 0.24310588235294114,
        0.29399999999999998, 0.50714999999999999, 0.80197894736842112, 0.77279999999999982, 0.68506666666666649,
        0.56724705882352933, 0.50714999999999999, 0.44486400000000004, 0.2794105263157895, 0.50714999999999999,
        0.32639999999999997, 0.65280000000000005, 0.45297777777777776, 0.45230769230769219, 0.16800000000000001,
        0.50714999999999999, 0.47879999999999995, 0.089599999999999999, 0.12767999999999999, 0.27626666666666666,
        0.13439999999999999, 0.033599999999999998, 0.12, 0.12767999999999999, 0.24310588235294114, 0, 0.0224,
        0.24310588235294114, 0.40599999999999997, 0.12767999999999999}},
      {0.2, 60, 6,
       {0.78299999999999992, 0.032399999999999998, 1, 0.17280000000000001, 0.32400000000000001, 1,
        0.39805714285714283, 0.78299999999999992, kMissing, 0.46884705882352939, 0.56699999999999984,
        0.97807500000000003, 1, 1, 1, 1, 0.97807500000000003, 0.85795200000000005, 0.53886315789473682,
        0.97807500000000003, 0.62948571428571432, 1, 0.87359999999999993, 0.87230769230769223, 0.32400000000000001,
        0.97807500000000003, 0.92339999999999989, 0.17280000000000001, 0.24623999999999999, 0.53279999999999994,
        0.25919999999999993, 0.064799999999999996, 0.23142857142857143, 0.24623999999999999, 0.46884705882352939, 0,
        0.043200000000000002, 0.46884705882352939, 0.78299999999999992, 0.24623999999999999}},

  };
  // The cases with 60 tests show two caps at 1, one before the factors and one after. At alpha
  // 0.05 a Benjamini-Hochberg value of 1 becomes 57/60 x 1.05 = 0.9975 and stays there, while at
  // alpha 0.2 it becomes 54/60 x 1.2 = 1.08 and is cut back to 1.
  for (const Case& c : cases) {
    const adjust::RankedPValues ranking(kForty, c.tests);
    std::vector<double> adjusted(kForty.size());
    // One call both returns the number rejected at the first stage and fills the adjusted values,
    // so it has to come before the loop that reads them.
    EXPECT_EQ(adjust::two_stage_adjusted(ranking, c.alpha, adjusted), c.first_stage);
    for (std::size_t i = 0; i < kForty.size(); ++i) {
      EXPECT_TRUE(WithinUlps(c.adjusted[i], adjusted[i], 0)) << c.alpha << ", " << c.tests << ", " << i;
    }
  }
}

// When the first stage rejects every test or none, the factor (1 + alpha)
// alone: R's answers to c(1e-4, 2e-4, 3e-4) and c(0.2, 0.5, 0.9) at 0.05.
TEST(TwoStage, EveryOrNoneRejectedAtTheFirstStage) {
  struct Case {
    std::vector<double> p;
    std::size_t first_stage;
    std::vector<double> adjusted;
  };
  // In the first set each Benjamini-Hochberg value is 3e-4, so all three are rejected and the
  // answer is 3e-4 x 1.05. The factor (n - r) / n would be 0 there and wipe out the answers. In
  // the second set the values are 0.6, 0.75 and 0.9, none is rejected, and each is multiplied by
  // 1.05.
  const Case cases[]{
      {{1e-4, 2e-4, 3e-4}, 3, {0.00031499999999999996, 0.00031499999999999996, 0.00031499999999999996}},
      {{0.2, 0.5, 0.9}, 0, {0.63000000000000012, 0.78750000000000009, 0.94500000000000006}},
  };
  for (const Case& c : cases) {
    const adjust::RankedPValues ranking(c.p);
    std::vector<double> adjusted(c.p.size());
    EXPECT_EQ(adjust::two_stage_adjusted(ranking, 0.05, adjusted), c.first_stage);
    for (std::size_t i = 0; i < c.p.size(); ++i) EXPECT_TRUE(WithinUlps(c.adjusted[i], adjusted[i], 0)) << i;
  }
}

// On the log scale the estimate is the same and the answers are their logs,
// to the rounding of both.
TEST(QValues, AndTheTwoStageOnTheLogScale) {
  std::vector<double> logs;
  for (const double p : kForty) logs.push_back(std::log(p));
  // Both rankings count 60 tests, 21 more than there are p-values, so the ones added for the rest
  // are compared across the two scales as well.
  const adjust::RankedPValues ranking(kForty, 60);
  const adjust::RankedPValues log_ranking(logs, 60, adjust::PScale::kNaturalLog);
  std::vector<double> linear(kForty.size()), logarithmic(kForty.size());
  for (const Pi0Choice choice : {Pi0Choice{Pi0Method::kSmoother}, Pi0Choice{Pi0Method::kBootstrap},
                                 Pi0Choice{Pi0Method::kFixedLambda, 0.3}}) {
    const adjust::Pi0Estimate estimate = adjust::estimate_pi0(ranking, choice);
    const adjust::Pi0Estimate log_estimate = adjust::estimate_pi0(log_ranking, choice);
    // The estimate and the largest p-value are plain numbers on either scale, so they are compared
    // directly and not through a log. Small tolerances cover the rounding in taking logs and going
    // back.
    EXPECT_NEAR(log_estimate.pi0, estimate.pi0, 1e-12);
    EXPECT_NEAR(log_estimate.largest_p, estimate.largest_p, 1e-15);
    adjust::q_values(ranking, estimate.pi0, linear);
    // The plain ranking's estimate is used for both, which keeps the small difference between the
    // two estimates out of the comparison of q-values.
    adjust::q_values(log_ranking, estimate.pi0, logarithmic);
    for (std::size_t i = 0; i < kForty.size(); ++i) {
      // A p-value of 0 gives minus infinity on the log scale and a missing one gives NaN. Neither
      // has a finite difference for EXPECT_NEAR to measure.
      if (std::isnan(kForty[i]) || kForty[i] == 0) continue;
      EXPECT_NEAR(logarithmic[i], std::log(linear[i]), 1e-14) << i;
    }
  }
  for (const double alpha : {0.05, 0.2}) {
    // The comparison of the counts also fills both vectors, replacing the q-values left from the
    // loop above. The loop below depends on it having run for this alpha.
    EXPECT_EQ(adjust::two_stage_adjusted(log_ranking, alpha, logarithmic),
              adjust::two_stage_adjusted(ranking, alpha, linear));
    for (std::size_t i = 0; i < kForty.size(); ++i) {
      if (std::isnan(kForty[i]) || kForty[i] == 0) continue;
      // An absolute difference between logs is a relative difference between the values, so 1e-14
      // asks for about fourteen matching digits whatever the size of the answer.
      EXPECT_NEAR(logarithmic[i], std::log(linear[i]), 1e-14) << alpha << ", " << i;
    }
  }
}

}  // namespace
}  // namespace bonferroni
