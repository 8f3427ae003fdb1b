// The power command's answers in every form, read back: the values are the
// power layer's (held to mpmath in tests/power), so these check that each
// cell holds the answer to its own question and that every form carries it.
// The mpmath values are those of tests/power/make_power_table.py (mpmath
// 1.3.0, 50 digits).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "support/answer_readers.hpp"
#include "support/cli_run.hpp"

namespace bonferroni {
namespace {

using test_support::read_csv;
using test_support::read_markdown;
using test_support::run_cli;

double relative(double value, double expected) { return std::fabs(value - expected) / expected; }

// n over d and comparisons, Cohen's table with M as columns: CSV, one record
// a cell, the smallest n with the power at n and at n - 1.
TEST(PlanningCommandTest, SampleSizeTableInCsv) {
  const auto answer = run_cli({"power", "t", "--d", "0.2,0.5,0.8", "--power", "0.8", "--comparisons", "1,10",
                               "--format", "csv"});
  ASSERT_EQ(answer.status, 0) << answer.err;
  const auto rows = read_csv(answer.out);
  ASSERT_EQ(rows.size(), 7u);
  const std::vector<std::string> header = {"statistic", "design", "tails", "alpha", "method", "comparisons", "level",
                                           "goal", "d", "n", "power_goal", "found", "marginal", "disjunctive",
                                           "conjunctive", "expected", "marginal_below", "disjunctive_below",
                                           "conjunctive_below", "expected_below"};
  EXPECT_EQ(rows[0], header);
  // pwr.t.test(d, power = 0.8, sig.level = 0.05 / M)$n rounded up: 394, 668, 64, 109, 26, 44.
  const char* sizes[] = {"394", "668", "64", "109", "26", "44"};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(rows[i + 1][9], sizes[i]) << i;
  // d 0.5, M 1: mpmath's powers at 64 and 63.
  EXPECT_LT(relative(std::stod(rows[3][12]), 0.80145955792225408730), 2e-15);
  EXPECT_LT(relative(std::stod(rows[3][16]), 0.79516833812333783032), 2e-15);
  EXPECT_EQ(rows[4][6], "0.005");
  for (std::size_t i = 1; i < rows.size(); ++i) {
    EXPECT_GE(std::stod(rows[i][12]), 0.8);
    EXPECT_LT(std::stod(rows[i][16]), 0.8);
  }
}

TEST(PlanningCommandTest, PowerInJson) {
  const auto answer = run_cli({"power", "f", "--groups", "4", "--f", "0.28", "--n", "20", "--format", "json"});
  ASSERT_EQ(answer.status, 0) << answer.err;
  const auto json = nlohmann::json::parse(answer.out);
  EXPECT_EQ(json["statistic"], "f");
  EXPECT_EQ(json["design"], "one-way ANOVA");
  ASSERT_EQ(json["cells"].size(), 1u);
  // pwr.anova.test(f = 0.28, k = 4, n = 20) gives 0.5149792921968589, 2.3e-10 off.
  EXPECT_LT(relative(json["cells"][0]["marginal"].get<double>(), 0.51497929196369367341), 2e-15);
  EXPECT_EQ(json["cells"][0]["f"], 0.28);
}

// The joint powers of M independent comparisons, and Sidak's level.
TEST(PlanningCommandTest, JointPowersOfSeveralComparisons) {
  const auto answer = run_cli({"power", "t", "--d", "0.5", "--n", "109", "--comparisons", "10", "--method", "sidak",
                               "--format", "json"});
  ASSERT_EQ(answer.status, 0) << answer.err;
  const auto cell = nlohmann::json::parse(answer.out)["cells"][0];
  const double marginal = cell["marginal"].get<double>();
  EXPECT_NEAR(cell["level"].get<double>(), 0.00511619689182370142541, 2e-18);
  EXPECT_NEAR(cell["disjunctive"].get<double>(), 1 - std::pow(1 - marginal, 10), 1e-15);
  EXPECT_NEAR(cell["conjunctive"].get<double>(), std::pow(marginal, 10), 1e-15);
  EXPECT_NEAR(cell["expected"].get<double>(), 10 * marginal, 1e-14);
}

TEST(PlanningCommandTest, GoalSetsWhatTheSizeReaches) {
  const auto answer = run_cli({"power", "t", "--d", "0.5", "--power", "0.8", "--comparisons", "10", "--goal",
                               "conjunctive", "--format", "json"});
  ASSERT_EQ(answer.status, 0) << answer.err;
  const auto cell = nlohmann::json::parse(answer.out)["cells"][0];
  // mpmath: the marginal powers at 188 and 187, 0.978050539 and 0.977361707, to the tenth power.
  EXPECT_EQ(cell["n"], 188);
  EXPECT_GE(cell["conjunctive"].get<double>(), 0.8);
  EXPECT_LT(cell["below"]["conjunctive"].get<double>(), 0.8);
}

TEST(PlanningCommandTest, SmallestEffectInMarkdown) {
  const auto answer = run_cli({"power", "t", "--n", "20,64", "--power", "0.8", "--comparisons", "1-3", "--format",
                               "markdown"});
  ASSERT_EQ(answer.status, 0) << answer.err;
  auto rows = read_markdown(answer.out);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"n", "power", "M=1", "M=2", "M=3"}));
  rows.erase(rows.begin() + 1);  // the alignment row
  // pwr.t.test(n = 64, power = 0.8)$d is 0.49907199 (to uniroot's tolerance).
  EXPECT_EQ(rows[2][2], "0.4991");
  EXPECT_LT(std::stod(rows[2][2]), std::stod(rows[2][3]));
}

// pwr.t.test(d = 7, power = 0.8) stops with "f() values at end points not of
// opposite sign"; power.t.test(delta = 7, power = 0.8, sig.level = 0.01)$n is 2.44.
TEST(PlanningCommandTest, AnswersWherePwrStops) {
  for (const auto& [alpha, n] : {std::pair<std::string, std::string>{"0.05", "2"}, {"0.01", "3"}}) {
    const auto answer = run_cli({"power", "t", "--d", "7", "--power", "0.8", "--alpha", alpha, "--format", "csv"});
    ASSERT_EQ(answer.status, 0) << answer.err;
    EXPECT_EQ(read_csv(answer.out)[1][9], n) << alpha;
  }
}

TEST(PlanningCommandTest, SaysSoWhereNoNReachesThePower) {
  const auto answer = run_cli({"power", "t", "--d", "0.0001", "--power", "0.99"});
  EXPECT_EQ(answer.status, 1);
  EXPECT_NE(answer.out.find("none up to 10000000 reaches marginal power 0.99"), std::string::npos) << answer.out;
}

TEST(PlanningCommandTest, OneCellInText) {
  const auto answer = run_cli({"power", "t", "--d", "0.5", "--power", "0.8"});
  ASSERT_EQ(answer.status, 0) << answer.err;
  EXPECT_EQ(answer.out,
            "Power of t (two-sample, two-tailed), alpha 0.05 experimentwise, bonferroni:\n"
            "  d                                0.5\n"
            "  n                                64 per group\n"
            "  comparisons                      1\n"
            "  level per comparison             0.05\n"
            "  power asked (marginal)           0.8\n"
            "  power of one comparison          0.8015\n"
            "  power of one comparison at n 63  0.7952\n");
}

}  // namespace
}  // namespace bonferroni
