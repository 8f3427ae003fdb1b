// Every form of an answer reads back: CSV through a small RFC 4180 reader,
// JSON through nlohmann-json, text and Markdown by their columns. The numbers
// of CSV and JSON read back to the very doubles computed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tables/forms.hpp"
#include "tables/request.hpp"
#include "tables/table_options.hpp"
#include "tables/table.hpp"
#include "exact/quantiles.hpp"
#include "support/answer_readers.hpp"
#include "support/cli_run.hpp"

namespace bonferroni {
namespace {

using test_support::run_cli;
using test_support::read_csv;
using test_support::read_markdown;
using test_support::read_text;
using test_support::Rows;

double number(const std::string& text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_TRUE(error == std::errc() && end == text.data() + text.size()) << "not a plain number: " << text;
  return value;
}

TEST(CsvFormTest, OneHeaderRowThenEveryCellAtFullPrecision) {
  const auto answer = run_cli({"t", "--df", "10,inf", "-m", "1-3", "--format", "csv"});
  ASSERT_EQ(answer.status, 0) << answer.err;
  EXPECT_EQ(answer.err, "");
  const Rows rows = read_csv(answer.out);
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"statistic", "tails", "method", "alpha", "comparisons", "df", "rate",
                                               "exact"}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{"t", "2", "bonferroni", "0.05", "1", "10", "0.05",
                                               rows[1][7]}));
  EXPECT_EQ(number(rows[1][7]), exact::critical_t(10, 0.05, 2));
  EXPECT_EQ(number(rows[3][6]), 0.05 / 3);
  EXPECT_EQ(number(rows[3][7]), exact::critical_t(10, 0.05 / 3, 2));
  EXPECT_EQ(rows[4][5], "inf");
  EXPECT_EQ(number(rows[6][7]), exact::critical_z(0.05 / 3, 2));
}

TEST(CsvFormTest, AClassicErrorIsAQuotableTextBesideAnEmptyValue) {
  const auto answer = run_cli({"chi2", "--df", "10,1600", "--compare", "-f", "csv"});
  EXPECT_EQ(answer.status, 1);
  const Rows rows = read_csv(answer.out);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].back(), "error");
  EXPECT_EQ(rows[0][rows[0].size() - 2], "relative_difference");
  EXPECT_EQ(rows[1].back(), "");
  EXPECT_EQ(rows[2].back(), "In line 21 EXP(X) would overflow because ABS(X) > 87.336");
  EXPECT_EQ(rows[2][rows[2].size() - 3], "");  // no classic value
  EXPECT_EQ(number(rows[2][rows[2].size() - 4]), exact::critical_chi_square(1600, 0.05));
}

TEST(JsonFormTest, AnArrayOfObjectsNamingEveryInputAndOutput) {
  const auto answer = run_cli({"f", "--df1", "3", "--df2", "12,inf", "-a", "0.05,0.01", "--compare", "-f", "json"});
  // The page cannot take an infinite df: those classic cells fail.
  ASSERT_EQ(answer.status, 1) << answer.err;
  const nlohmann::json json = nlohmann::json::parse(answer.out);
  ASSERT_TRUE(json.is_array());
  ASSERT_EQ(json.size(), 4u);
  const nlohmann::json& first = json[0];
  EXPECT_EQ(first["statistic"], "f");
  EXPECT_EQ(first["tails"], 1);
  EXPECT_EQ(first["method"], "bonferroni");
  EXPECT_EQ(first["alpha"].get<double>(), 0.05);
  EXPECT_EQ(first["comparisons"], 1);
  EXPECT_EQ(first["df1"], 3);
  EXPECT_EQ(first["df2"], 12);
  EXPECT_EQ(first["rate"].get<double>(), 0.05);
  EXPECT_EQ(first["exact"].get<double>(), exact::critical_f(3, 12, 0.05));
  // The page's F(3, 12) at .05 is 3.4902937.
  EXPECT_NEAR(first["classic"].get<double>(), 3.4902937, 5e-8);
  EXPECT_NEAR(first["relative_difference"].get<double>(),
              (first["classic"].get<double>() - first["exact"].get<double>()) / first["exact"].get<double>(), 1e-15);
  EXPECT_TRUE(first["error"].is_null());
  EXPECT_EQ(json[1]["alpha"].get<double>(), 0.01);
  // An infinite df cannot be a JSON number.
  EXPECT_EQ(json[2]["df2"], "inf");
  EXPECT_EQ(json[2]["exact"].get<double>(), exact::critical_f(3, INFINITY, 0.05));
  EXPECT_TRUE(json[2]["classic"].is_null());
  EXPECT_TRUE(json[2]["error"].is_string());
}

// The program's own texts hold no quote, backslash or control byte, so the
// writer's escaping is seen on a cell given such an error text.
TEST(JsonFormTest, QuotesBackslashesAndControlBytesInATextAreEscaped) {
  const cli::Parsed parsed = cli::parse_table_command_line({"z", "-f", "json"});
  ASSERT_TRUE(parsed.request);
  std::vector<cli::Cell> cells = cli::table_cells(*parsed.request);
  ASSERT_EQ(cells.size(), 1u);
  const std::string odd = "a \"quoted\" C:\\path\\ with\ta tab,\nnew line and \x01";
  cells[0].exact_error = odd;
  const std::string written = cli::json_form(*parsed.request, cells);
  EXPECT_NE(written.find(R"("a \"quoted\" C:\\path\\ with\u0009a tab,\u000anew line and \u0001")"),
            std::string::npos)
      << written;
  const nlohmann::json json = nlohmann::json::parse(written);
  EXPECT_EQ(json[0]["error"], odd);
}

// Where Boost.Math gives no finite quantile the cell says so, in every form,
// beside the cells that have their value, and the status is 1: t and F with a
// thousandth of a df are beyond the double range; chi-squared and F with a
// thousandth of a df at one half are below it (chi-squared's is 9.78e-603), not 0.
TEST(ExactErrorTest, ACellWithoutAFiniteExactValueSaysSoAndTheStatusIsOne) {
  const std::vector<std::string> failing[] = {
      {"t", "--df", "0.001,1"},
      {"f", "--df1", "0.001", "--df2", "0.001,1"},
      {"chi2", "--alpha", "0.5", "--df", "0.001,1"},
      {"f", "--alpha", "0.5", "--df2", "1", "--df1", "0.001,1"},
  };
  for (const std::vector<std::string>& args : failing) {
    SCOPED_TRACE(args[0] + " " + args[2] + " " + args.back());
    std::vector<std::string> json_args = args;
    json_args.insert(json_args.end(), {"-f", "json"});
    const auto answer = run_cli(json_args);
    EXPECT_EQ(answer.status, 1);
    EXPECT_EQ(answer.err, "");
    const nlohmann::json json = nlohmann::json::parse(answer.out);
    ASSERT_EQ(json.size(), 2u);
    EXPECT_TRUE(json[0]["exact"].is_null());
    EXPECT_EQ(json[0]["error"], "no exact value found");
    EXPECT_TRUE(json[1]["exact"].is_number());
    EXPECT_TRUE(json[1]["error"].is_null());
    const auto text = run_cli(args);
    EXPECT_EQ(text.status, 1);
    EXPECT_NE(text.out.find("  no exact value found\n"), std::string::npos) << text.out;
  }
  // An exact answer that fails nowhere has no error column.
  EXPECT_FALSE(nlohmann::json::parse(run_cli({"t", "--df", "1", "-f", "json"}).out)[0].contains("error"));
}

TEST(JsonFormTest, AHolmLadderNamesEachRank) {
  const auto answer = run_cli({"z", "-m", "3", "--method", "holm", "--format=json"});
  const nlohmann::json json = nlohmann::json::parse(answer.out);
  ASSERT_EQ(json.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(json[i]["rank"], i + 1);
    EXPECT_EQ(json[i]["rate"].get<double>(), 0.05 / (3 - i));
  }
}

TEST(TextFormTest, OneAnswerIsACaptionAndOneRowOfAlignedColumns) {
  const auto answer = run_cli({"t", "--df", "10", "--comparisons", "5"});
  ASSERT_EQ(answer.status, 0);
  EXPECT_EQ(answer.out,
            "Student's t, two-tailed, Bonferroni: exact critical values\n"
            "alpha  comparisons  df  rate   exact\n"
            " 0.05            5  10  0.01  3.1693\n");
}

TEST(TextFormTest, TwoVaryingInputsMakeAGridWithRowsDfAndColumnsComparisons) {
  const auto answer = run_cli({"t", "--df", "1-3,inf", "-m", "1-3"});
  ASSERT_EQ(answer.status, 0);
  EXPECT_TRUE(answer.out.starts_with("Student's t, two-tailed, Bonferroni, alpha 0.05: exact critical values; "
                                     "rows df, columns comparisons\n"))
      << answer.out;
  const Rows rows = read_text(answer.out);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"df", "\\", "comparisons", "1", "2", "3"}));
  // Published two-tailed t: 12.706 (1 df, .05), 4.303 (2 df, .05); t(inf) is z.
  EXPECT_EQ(rows[1][0], "1");
  EXPECT_EQ(rows[1][1], "12.7062");
  EXPECT_EQ(rows[2][1], "4.3027");
  EXPECT_EQ(rows[4], (std::vector<std::string>{"inf", "1.9600", "2.2414", "2.3940"}));
}

TEST(TextFormTest, DigitsSetTheDecimalsAndTheRateKeepsSixDigits) {
  const auto answer = run_cli({"z", "-m", "3", "--digits", "7"});
  const Rows rows = read_text(answer.out);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1], (std::vector<std::string>{"0.05", "3", "0.0166667", "2.3939798"}));
  EXPECT_EQ(read_text(run_cli({"z", "--digits", "0"}).out)[1].back(), "2");
}

TEST(TextFormTest, CountsShowAllTheirDigitsAndHugeValuesTheirExponent) {
  const Rows rows = read_text(run_cli({"t", "--df", "0.5", "-a", "1e-12", "-m", "3000000000"}).out);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1][1], "3000000000");
  // t with half a df far out in its tail: about 3.7e+42, whose fixed decimals would be all zeros.
  EXPECT_TRUE(rows[1][4].find("e+") != std::string::npos) << rows[1][4];
  EXPECT_EQ(read_csv(run_cli({"z", "-m", "3000000000", "-f", "csv"}).out)[1][4], "3000000000");
}

TEST(TextFormTest, MoreThanTwoVaryingInputsListEveryCombination) {
  const auto answer = run_cli({"f", "--df1", "1,2", "--df2", "5,10", "-m", "1,2"});
  const Rows rows = read_text(answer.out);
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"alpha", "comparisons", "df1", "df2", "rate", "exact"}));
  // One row per combination, df2 outermost, then df1 and the comparisons; the
  // values are R 4.2.2's qf(rate, df1, df2, lower.tail = FALSE) at four decimals.
  const Rows combinations = {
      {"0.05", "1", "1", "5", "0.05", "6.6079"},   {"0.05", "2", "1", "5", "0.025", "10.0070"},
      {"0.05", "1", "2", "5", "0.05", "5.7861"},   {"0.05", "2", "2", "5", "0.025", "8.4336"},
      {"0.05", "1", "1", "10", "0.05", "4.9646"},  {"0.05", "2", "1", "10", "0.025", "6.9367"},
      {"0.05", "1", "2", "10", "0.05", "4.1028"},  {"0.05", "2", "2", "10", "0.025", "5.4564"},
  };
  EXPECT_EQ(Rows(rows.begin() + 1, rows.end()), combinations);
}

TEST(TextFormTest, CompareListsExactClassicAndTheirRelativeDifference) {
  const auto answer = run_cli({"z", "-m", "1-2", "-a", "0.05,0.01", "--compare"});
  const Rows rows = read_text(answer.out);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"alpha", "comparisons", "rate", "exact", "classic",
                                               "relative_difference"}));
  // The page's z at .05 is 1.9599626, the exact one 1.9599640: both show as
  // 1.9600, and the difference of the whole doubles is -7.3e-07.
  EXPECT_EQ(rows[1], (std::vector<std::string>{"0.05", "1", "0.05", "1.9600", "1.9600", "-7.3e-07"}));
}

TEST(MarkdownFormTest, APipeTableWithRightAlignedColumns) {
  const auto answer = run_cli({"chi2", "--df", "1,10", "-m", "1,5", "--format", "markdown"});
  ASSERT_EQ(answer.status, 0);
  const Rows rows = read_markdown(answer.out);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"df \\ comparisons", "1", "5"}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{"---:", "---:", "---:"}));
  // Published chi-squared: 3.841 (1 df, .05), 6.635 (1 df, .01), 18.307 (10 df, .05), 23.209 (10 df, .01).
  EXPECT_EQ(rows[2], (std::vector<std::string>{"1", "3.8415", "6.6349"}));
  EXPECT_EQ(rows[3], (std::vector<std::string>{"10", "18.3070", "23.2093"}));
  EXPECT_TRUE(answer.out.starts_with("chi-squared, upper tail, Bonferroni, alpha 0.05: exact critical values; "
                                     "rows df, columns comparisons\n\n|"));
}

TEST(MarkdownFormTest, AHolmLadderOverSeveralCountsLeavesTheMissingRanksEmpty) {
  const auto answer = run_cli({"z", "-m", "2,3", "--method", "holm", "-f", "markdown"});
  const Rows rows = read_markdown(answer.out);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0][0], "comparisons \\ rank");
  EXPECT_EQ(rows[2], (std::vector<std::string>{"2", "2.2414", "1.9600", ""}));
  EXPECT_EQ(rows[3], (std::vector<std::string>{"3", "2.3940", "2.2414", "1.9600"}));
}

}  // namespace
}  // namespace bonferroni
