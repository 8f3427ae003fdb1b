// p-values below the double range, -log10 p and ln p in and out, and the
// adaptive methods, end to end. The -log10 values against the methods'
// definitions evaluated by mpmath 1.3.0 at 60 digits from p = 10^-x (as
// tests/adjust/log_scale_test.cpp), and z 45's p-value against mpmath's
// log(erfc(45 / sqrt 2)), within 1e-12 relative; the q-values against R's
// qvalue 2.30.0 with lambda 0.5, and its fallback on the set that
// tests/adjust/q_values_test.cpp takes too (set.seed(1); rbeta(10, .5, .5)).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/answer_readers.hpp"
#include "support/cli_run.hpp"

namespace bonferroni {
namespace {

using test_support::read_csv;
using test_support::run_cli;

double number(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// The columns of a CSV answer by name.
std::vector<std::string> column(const test_support::Rows& rows, const std::string& name) {
  std::size_t at = 0;
  while (at < rows.front().size() && rows.front()[at] != name) ++at;
  EXPECT_LT(at, rows.front().size()) << name;
  std::vector<std::string> out;
  for (std::size_t r = 1; r < rows.size(); ++r) out.push_back(at < rows[r].size() ? rows[r][at] : "");
  return out;
}

TEST(DeepPValues, OneIn10To400AdjustsWithoutLossByEveryMethod) {
  const struct {
    const char* method;
    double first, second;  // -log10 of the adjusted values, mpmath
  } rows[] = {
      {"bonferroni", 399.6989700043360188, 299.6989700043360188}, {"sidak", 399.6989700043360188, 299.6989700043360188},
      {"holm", 399.6989700043360188, 300.0},       {"holm-sidak", 399.6989700043360188, 300.0},
      {"hochberg", 399.6989700043360188, 300.0},   {"hommel", 399.6989700043360188, 300.0},
      {"bh", 399.6989700043360188, 300.0},         {"by", 399.52287874528033756, 299.82390874094431876},
  };
  for (const auto& row : rows) {
    const auto answer =
        run_cli({"adjust", "1e-400", "1e-300", "--method", row.method, "--out-scale", "neglog10", "--format", "csv"});
    ASSERT_EQ(answer.status, 0) << answer.err;
    const auto csv = read_csv(answer.out);
    const auto values = column(csv, std::string("neglog10_") + row.method);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_NEAR(number(values[0]), row.first, 1e-12 * row.first) << row.method;
    EXPECT_NEAR(number(values[1]), row.second, 1e-12 * row.second) << row.method;
    EXPECT_EQ(column(csv, "neglog10_p"), (std::vector<std::string>{"400", "300"}));
  }
  // Without --out-scale the values are written as decimals, never as 0.
  const auto answer = run_cli({"adjust", "1e-400", "0.02", "0.3", "--method", "holm,bh", "--format", "csv"});
  EXPECT_EQ(answer.out, "row,p,holm,holm_reject,bh,bh_reject\n1,1e-400,3e-400,true,3e-400,true\n"
                        "2,0.02,0.04,true,0.03,true\n3,0.3,0.3,false,0.3,false\n");
}

TEST(DeepPValues, MinusLog10AndNaturalLogColumnsOfAnyDepth) {
  const auto neglog10 = run_cli({"adjust", "--p-scale", "neglog10", "--method", "holm,bh", "--out-scale",
                                 "neglog10", "--format", "csv", "100000", "50000", "400", "2"});
  ASSERT_EQ(neglog10.status, 0) << neglog10.err;
  const auto csv = read_csv(neglog10.out);
  // mpmath: -log10 of Holm's and BH's values from p = 10^-x, 4 tests.
  const double holm[] = {99999.397940008672038, 49999.522878745280338, 399.69897000433601880, 2};
  const double bh[] = {99999.397940008672038, 49999.698970004336019, 399.87506126339169939, 2};
  const auto holm_out = column(csv, "neglog10_holm");
  const auto bh_out = column(csv, "neglog10_bh");
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(number(holm_out[i]), holm[i], 1e-12 * holm[i]) << i;
    EXPECT_NEAR(number(bh_out[i]), bh[i], 1e-12 * bh[i]) << i;
  }
  // ln p the same: ln 0.01 and ln 0.04 give 0.02 and 0.04 by BH.
  const auto ln = run_cli({"adjust", "--p-scale", "ln", "--method", "bh", "--format", "csv", "--",
                           "-4.605170185988091", "-3.2188758248682006"});
  EXPECT_EQ(ln.out, "row,p,bh,bh_reject\n1,0.01,0.02,true\n2,0.04,0.04,true\n") << ln.err;
}

TEST(DeepPValues, AnObservationFarOutGivesItsPValueFromItsLog) {
  // mpmath: log(erfc(45 / sqrt(2))) = -1016.5329470613924, -log10 441.47464958161316
  const auto answer = run_cli({"z", "--observed", "45", "--out-scale", "neglog10", "--format", "csv"});
  ASSERT_EQ(answer.status, 0) << answer.err;
  const auto csv = read_csv(answer.out);
  const double neglog10_p = 1016.5329470613924 / 2.302585092994045684;
  EXPECT_NEAR(number(column(csv, "neglog10_p")[0]), neglog10_p, 1e-12 * neglog10_p);
  const auto decimal = run_cli({"z", "--observed", "45", "--format", "csv"});
  EXPECT_EQ(column(read_csv(decimal.out), "p")[0], "3.3523582117e-442");
  // chi-squared 2000 with 10 df: mpmath's gammainc(5, 1000, inf), 2.12346823608e-424.
  const auto chi = run_cli({"chi2", "--df", "10", "--observed", "2000", "--format", "csv"});
  EXPECT_EQ(column(read_csv(chi.out), "p")[0], "2.12346823608e-424");
}

TEST(AdaptiveMethods, QValuesAsRsQvalueAndTheirEstimateInTheCaption) {
  // R: qvalue(c(0.01, 0.2, 0.7), lambda = 0.5)$qvalues, pi0 2/3.
  const auto answer = run_cli({"adjust", "0.01", "0.2", "0.7", "--method", "qvalue", "--pi0", "0.5", "--format",
                               "csv"});
  ASSERT_EQ(answer.status, 0) << answer.err;
  const auto q = column(read_csv(answer.out), "qvalue");
  const double expected[] = {0.02, 0.2, 0.46666666666666667};
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(number(q[i]), expected[i], 1e-12 * expected[i]) << i;
  // Where R's qvalue stops (set.seed(1); rbeta(10, .5, .5) reaches no 0.95): the conservative estimate, said so.
  const auto stopped = run_cli({"adjust", "--method", "qvalue,bky", "0.88442943780055205", "0.3573223833324824",
                                "0.25791458986819688", "0.93695139599311961", "0.17186388923219065",
                                "0.082048652832375557", "0.72686961224193114", "0.0048561633751728608",
                                "0.22221423738893561", "0.88262636209564516"});
  ASSERT_EQ(stopped.status, 0) << stopped.err;
  EXPECT_NE(stopped.out.find("Storey's q-value (qvalue) controls the false discovery rate, pi0 1 (the conservative "
                             "estimate: the largest p-value, 0.9369513959931196, is below lambda's top 0.95, so the "
                             "set looks truncated): 1 of 10 rejected\n"),
            std::string::npos)
      << stopped.out;
  // BH's least value, 0.048561633751728608, lies above 0.05 / 1.05: the first stage rejects none.
  EXPECT_NE(stopped.out.find("Benjamini-Krieger-Yekutieli (bky) controls the false discovery rate, 0 rejected at its "
                             "first stage (alpha / (1 + alpha)): 0 of 10 rejected\n"),
            std::string::npos)
      << stopped.out;
}

}  // namespace
}  // namespace bonferroni
