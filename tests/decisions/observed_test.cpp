// The p-values of observed statistics against references computed without
// Boost: mpmath 1.3.0 at 60 digits (erfc, the regularised incomplete beta
// and gamma functions, evaluated at the very doubles given), written to 20
// digits; far tails included. Each must be within one ulp. Then the critical
// value each observation had to reach, by method and rank, against mpmath's
// roots of the same tail equations, and the verdicts beside them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "support/answer_readers.hpp"
#include "support/cli_run.hpp"
#include "support/ulps.hpp"

namespace bonferroni {
namespace {

using test_support::run_cli;
using test_support::WithinUlps;

double reference(std::string_view text) { return std::strtod(std::string(text).c_str(), nullptr); }

nlohmann::json json_answer(std::vector<std::string> args) {
  args.insert(args.end(), {"--format", "json"});
  const auto answer = run_cli(args);
  EXPECT_EQ(answer.status, 0) << answer.err;
  return nlohmann::json::parse(answer.out);
}

struct ObservedCase {
  std::vector<std::string> args;
  std::string_view expected;  // the p-value, 20 digits of mpmath's
};

TEST(ObservedTest, PValuesAreWithinOneUlpOfTheReferences) {
  // mpmath: z upper erfc(z / sqrt 2) / 2; t upper I_{df / (df + t^2)}(df / 2, 1 / 2) / 2;
  // r through t = r sqrt(df / ((1 - r)(1 + r))); F upper I_{df2 / (df2 + df1 f)}(df2 / 2, df1 / 2);
  // chi-squared upper Q(df / 2, x / 2); two tails twice the upper tail at |x|.
  const ObservedCase cases[] = {
      {{"z", "--observed", "1.96"}, "4.9995790296440872426e-2"},
      {{"z", "--observed", "30"}, "9.8134278542963741191e-198"},
      {{"z", "--observed=-2.5", "--tails", "1"}, "9.9379033467422386483e-1"},
      {{"z", "--observed", "5", "--tails", "1"}, "2.8665157187919391167e-7"},
      {{"t", "--df", "3", "--observed", "40"}, "3.4380680789158528283e-5"},
      {{"t", "--df", "20", "--observed", "2.1"}, "4.8617587257556969416e-2"},
      {{"t", "--df", "20", "--observed=-1.2"}, "2.4416160768409254942e-1"},
      {{"t", "--df", "20", "--observed", "3.5", "--tails", "1"}, "1.1275615765285838869e-3"},
      {{"t", "--df", "0.5", "--observed", "1000", "--tails", "1"}, "1.014145454085709466e-2"},
      {{"t", "--df", "1000000", "--observed", "6"}, "1.9738498123544346699e-9"},
      {{"r", "--df", "28", "--observed", "0.45"}, "1.2591071275196768985e-2"},
      {{"r", "--df", "10", "--observed", "0.99"}, "7.7445912917969092778e-10"},
      {{"r", "--df", "50", "--observed=-0.3", "--tails", "1"}, "9.8464398313720221939e-1"},
      {{"r", "--df", "5", "--observed", "0.9999"}, "1.920571915508380677e-10"},
      {{"f", "--df1", "3", "--df2", "40", "--observed", "4.2"}, "1.1270563257885424665e-2"},
      {{"f", "--df1", "2", "--df2", "2", "--observed", "100"}, "9.9009900990099009901e-3"},
      {{"f", "--df1", "5", "--df2", "10", "--observed", "1000"}, "3.7071680987086971345e-13"},
      {{"f", "--df1", "3", "--df2", "inf", "--observed", "2"}, "1.1161022509471255998e-1"},
      {{"f", "--df1", "10", "--df2", "10", "--observed", "1"}, "0.5"},
      {{"chi2", "--df", "1", "--observed", "3.84"}, "5.0043521248705103189e-2"},
      {{"chi2", "--df", "10", "--observed", "200"}, "1.613930533697730479e-37"},
      {{"chi2", "--df", "3", "--observed", "0.5"}, "9.1889141165467585936e-1"},
      {{"chi2", "--df", "1000", "--observed", "1500"}, "1.0454640385979657294e-22"},
      // Large df, where long double tails lose digits in proportion to the df.
      {{"f", "--df1", "26", "--df2", "2e8", "--observed", "1.5"}, "4.8754705310097019346e-2"},
      {{"f", "--df1", "10", "--df2", "1e9", "--observed", "5"}, "2.6690846116186703422e-7"},
      {{"chi2", "--df", "1e9", "--observed", "1000951678.8290011"}, "9.9999999999306593545e-101"},
  };
  for (const ObservedCase& c : cases) {
    const nlohmann::json answer = json_answer(c.args);
    const double p = answer["rows"][0]["p"].get<double>();
    EXPECT_TRUE(WithinUlps(reference(c.expected), p, 1)) << c.args[0] << " " << c.args.back() << ": " << p;
  }
}

TEST(ObservedTest, CriticalValuesFollowEachMethodsRank) {
  // t with 20 df, two-tailed, alpha 0.05, three observations: mpmath's roots
  // of the upper tail at half of each rate (50 digits, written to 20).
  const nlohmann::json answer =
      json_answer({"t", "--df", "20", "--observed", "2.1,3.5,-1.2", "--method", "all"});
  struct Expected {
    std::string_view key;
    std::string_view by_row[3];  // the rows' ranks are 2, 1 and 3
  };
  const Expected expected[] = {
      {"bonferroni_critical", {"2.6125854230334868409", "2.6125854230334868409", "2.6125854230334868409"}},
      {"sidak_critical", {"2.6047339015900057588", "2.6047339015900057588", "2.6047339015900057588"}},
      {"holm_critical", {"2.4231165398734076326", "2.6125854230334868409", "2.0859634472658648427"}},
      {"holm-sidak_critical", {"2.417082122309244484", "2.6047339015900057588", "2.0859634472658648427"}},
      {"hochberg_critical", {"2.4231165398734076326", "2.6125854230334868409", "2.0859634472658648427"}},
      {"bh_critical", {"2.2854972579973088305", "2.6125854230334868409", "2.0859634472658648427"}},
      {"by_critical", {"", "2.8881656784412967857", ""}},
  };
  for (const Expected& e : expected) {
    for (int row = 0; row < 3; ++row) {
      if (e.by_row[row].empty()) continue;
      const double value = answer["rows"][row][std::string(e.key)].get<double>();
      EXPECT_TRUE(WithinUlps(reference(e.by_row[row]), value, 2)) << e.key << " row " << row + 1 << ": " << value;
    }
  }
  // Hommel has no threshold by rank.
  EXPECT_FALSE(answer["rows"][0].contains("hommel_critical"));
  // Holm rejects only 3.5 (p 0.00226, below 0.05 / 3); 2.1 (p 0.0486) misses 0.05 / 2.
  const bool holm[] = {false, true, false};
  for (int row = 0; row < 3; ++row) EXPECT_EQ(answer["rows"][row]["holm_reject"].get<bool>(), holm[row]);
}

TEST(ObservedTest, ATableGivesEachRowItsOwnDf) {
  const std::string table = "test,t,df\nA,2.1,20\nB,40,3\nC,,5\nD,1.5,NA\n";
  const auto given =
      run_cli({"t", "--column", "t", "--df-column", "df", "--label", "test", "--format", "json"}, table);
  ASSERT_EQ(given.status, 0) << given.err;
  const nlohmann::json answer = nlohmann::json::parse(given.out);
  EXPECT_EQ(answer["rows"][0]["label"], "A");
  EXPECT_TRUE(WithinUlps(reference("4.8617587257556969416e-2"), answer["rows"][0]["p"].get<double>(), 1));
  EXPECT_TRUE(WithinUlps(reference("3.4380680789158528283e-5"), answer["rows"][1]["p"].get<double>(), 1));
  // A missing observation or df is a missing p-value, not counted.
  EXPECT_TRUE(answer["rows"][2]["p"].is_null());
  EXPECT_TRUE(answer["rows"][3]["p"].is_null());
  EXPECT_EQ(answer["tests"], 2);
  EXPECT_EQ(answer["missing"], 2);
}

TEST(ObservedTest, ObservationsComeFromStandardInputOrATableThatComesBackWhole) {
  {
    const auto given = run_cli({"t", "--df", "3", "--observed", "-", "-f", "json"}, "2.1\n40\n");
    ASSERT_EQ(given.status, 0) << given.err;
    const nlohmann::json answer = nlohmann::json::parse(given.out);
    EXPECT_TRUE(WithinUlps(reference("3.4380680789158528283e-5"), answer["rows"][1]["p"].get<double>(), 1));
  }
  const auto table = run_cli({"z", "--column", "z", "-f", "csv"}, "name;kept,z\n\"a, b\",1.96\n");
  ASSERT_EQ(table.status, 0) << table.err;
  // The table's own fields first, then the p-value and the method's columns.
  EXPECT_TRUE(table.out.starts_with("name;kept,z,p,bonferroni,bonferroni_critical,bonferroni_reject\n\"a, b\",1.96,"))
      << table.out;
  const test_support::Rows rows = test_support::read_csv(table.out);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_TRUE(WithinUlps(reference("4.9995790296440872426e-2"), reference(rows[1][2]), 1)) << rows[1][2];
}

}  // namespace
}  // namespace bonferroni
