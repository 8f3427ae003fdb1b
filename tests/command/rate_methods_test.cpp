// The methods turn alpha and m into per-comparison rates; the table puts one
// cell per combination of the inputs, in the order the grids read.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>

#include "command/rate_methods.hpp"
#include "command/statistics.hpp"
#include "tables/table.hpp"
#include "support/cli_run.hpp"

namespace bonferroni::cli {
namespace {

double rate(std::string_view method, double alpha, double m, double rank = 0) {
  return find_rate_method(method)->rate(alpha, m, rank);
}

TEST(MethodTest, BonferroniDividesAlphaByTheCount) {
  EXPECT_EQ(rate("bonferroni", 0.05, 5), 0.05 / 5);
  EXPECT_EQ(rate("bonferroni", 0.05, 1), 0.05);
}

// Reference rates 1 - (1 - alpha)^(1/m) from mpmath 1.3.0 at 40 digits.
TEST(MethodTest, SidakKeepsItsDigitsForTinyRates) {
  EXPECT_NEAR(rate("sidak", 0.05, 2), 0.0253205655191, 1e-13);
  EXPECT_NEAR(rate("sidak", 0.05, 5), 0.010206218313, 1e-13);
  EXPECT_NEAR(rate("sidak", 0.05, 10), 0.00511619689182, 1e-14);
  EXPECT_EQ(rate("sidak", 0.05, 1), 0.05);
  // 1 - pow(1 - 1e-10, 1e-3) cancels to about 1.000089e-13; the true rate is 1.00000000005e-13.
  EXPECT_NEAR(rate("sidak", 1e-10, 1000), 1.00000000005e-13, 1e-24);
  // Sidak is a little less strict than Bonferroni.
  EXPECT_GT(rate("sidak", 0.05, 10), rate("bonferroni", 0.05, 10));
}

TEST(MethodTest, HolmLadderRisesFromAlphaOverMToAlpha) {
  const double m = 5;
  EXPECT_EQ(rate("holm", 0.05, m, 1), 0.05 / 5);
  EXPECT_EQ(rate("holm", 0.05, m, 2), 0.05 / 4);
  EXPECT_EQ(rate("holm", 0.05, m, 4), 0.05 / 2);
  EXPECT_EQ(rate("holm", 0.05, m, 5), 0.05);
  EXPECT_TRUE(find_rate_method("holm")->ladder);
  EXPECT_FALSE(find_rate_method("sidak")->ladder);
}

TEST(MethodTest, NamesAreTakenInAnyCaseAndUnknownOnesAreNot) {
  EXPECT_EQ(find_rate_method("Holm"), find_rate_method("holm"));
  EXPECT_EQ(find_rate_method("SIDAK"), find_rate_method("sidak"));
  EXPECT_EQ(find_rate_method("tukey"), nullptr);
  // The decisions take their rules by RateRule, the tables by name: the same rows.
  EXPECT_EQ(&rate_method(RateRule::kBonferroni), find_rate_method("bonferroni"));
  EXPECT_EQ(&rate_method(RateRule::kSidak), find_rate_method("sidak"));
  EXPECT_EQ(&rate_method(RateRule::kHolm), find_rate_method("holm"));
  EXPECT_EQ(find_statistic("CHISQ"), find_statistic("chi2"));
  EXPECT_EQ(find_statistic("T"), find_statistic("t"));
  EXPECT_EQ(find_statistic("x"), nullptr);
}

// Holm's ladder for 5 comparisons at .05 is the Bonferroni z for 5, 4, 3, 2
// and 1 comparisons: the published two-tailed values (Dunn 1961).
TEST(MethodValuesTest, HolmLadderOfZIsThePublishedBonferroniZInTurn) {
  const auto answer = test_support::run_cli({"z", "-m", "5", "--method", "holm", "-f", "json"});
  const nlohmann::json json = nlohmann::json::parse(answer.out);
  ASSERT_EQ(json.size(), 5u);
  const double published[] = {2.5758, 2.4977, 2.3940, 2.2414, 1.9600};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(json[i]["rank"], i + 1);
    EXPECT_NEAR(json[i]["exact"].get<double>(), published[i], 5e-5) << i;
  }
}

// Two-tailed Sidak z from mpmath 1.3.0 at 40 digits.
TEST(MethodValuesTest, SidakZMatchesItsReference) {
  const auto answer = test_support::run_cli({"z", "-m", "2,5,10", "--method", "sidak", "-f", "json"});
  const nlohmann::json json = nlohmann::json::parse(answer.out);
  ASSERT_EQ(json.size(), 3u);
  EXPECT_NEAR(json[0]["exact"].get<double>(), 2.23647664456, 1e-10);
  EXPECT_NEAR(json[1]["exact"].get<double>(), 2.56876316801, 1e-10);
  EXPECT_NEAR(json[2]["exact"].get<double>(), 2.7996252193, 1e-10);
  EXPECT_EQ(json[1]["method"], "sidak");
}

TEST(TableTest, CellsRunDfOutermostThenAlphaThenComparisonsThenRank) {
  Request request;
  request.statistic = find_statistic("t");
  request.method = find_rate_method("holm");
  request.alphas = {0.05, 0.01};
  request.comparisons = {1, 2};
  request.df = {10, 20};
  const std::vector<Cell> cells = table_cells(request);
  // 2 df x 2 alphas x (1 + 2 ranks).
  ASSERT_EQ(cells.size(), 12u);
  EXPECT_EQ(cells[0].df.df, 10);
  EXPECT_EQ(cells[0].alpha, 0.05);
  EXPECT_EQ(cells[0].comparisons, 1);
  EXPECT_EQ(cells[0].rank, 1);
  EXPECT_EQ(cells[1].comparisons, 2);
  EXPECT_EQ(cells[1].rank, 1);
  EXPECT_EQ(cells[1].rate, 0.05 / 2);
  EXPECT_EQ(cells[2].rank, 2);
  EXPECT_EQ(cells[2].rate, 0.05);
  EXPECT_EQ(cells[3].alpha, 0.01);
  EXPECT_EQ(cells[6].df.df, 20);
}

TEST(TableTest, ValuesAreFilledAsTheSourceAsksAndEachCellIsCounted) {
  Request request;
  request.statistic = find_statistic("z");
  request.method = find_rate_method("bonferroni");
  request.alphas = {0.05};
  request.comparisons = {1, 5};
  std::vector<Cell> cells = table_cells(request);
  std::vector<std::size_t> done;
  request.shown = ShownValues::kExact;
  EXPECT_TRUE(fill_values(request, cells, {[&done](std::size_t n) { done.push_back(n); }}));
  EXPECT_EQ(done, (std::vector<std::size_t>{1, 2}));
  EXPECT_TRUE(cells[1].exact);
  EXPECT_FALSE(cells[1].classic);
  request.shown = ShownValues::kCompare;
  EXPECT_TRUE(fill_values(request, cells, {}));
  ASSERT_TRUE(cells[1].classic);
  // The page's z at p = 0.01 (2.5758317) against the exact 2.5758293.
  EXPECT_NEAR(*cells[1].classic, 2.5758317, 1e-7);
  EXPECT_NEAR(relative_difference(cells[1]), (2.5758317 - 2.5758293) / 2.5758293, 1e-7);
}

}  // namespace
}  // namespace bonferroni::cli
