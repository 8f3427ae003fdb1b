// --classic gives what the page gives: the same request through the whole
// program on the scripted platform and through the command line must show
// the same digits. A classic run-time error fills its cell with the error's
// text while the other cells still print, and the status is 1.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/cli_run.hpp"
#include "support/program_run.hpp"

namespace bonferroni {
namespace {

using test_support::find_row;
using test_support::ProgramRun;
using test_support::row_trimmed;
using test_support::run_cli;

constexpr std::string_view kPrintoutQuestion = "Do you want a printout of this result (Y/N) ?";

struct SameRequest {
  std::string_view name;
  std::string page_answers;  // the menu choice and the dialogs' answers
  std::vector<std::string> args;
};

void PrintTo(const SameRequest& c, std::ostream* out) { *out << c.name; }

const SameRequest kSameRequests[] = {
    {"ZOneComparison", "1\r.05\r1\r", {"z"}},
    {"ZFive", "1\r.05\r5\r", {"z", "-m", "5"}},
    {"ZTen", "1\r.05\r10\r", {"z", "-m", "10"}},
    {"ZRateNine", "1\r.9\r1\r", {"z", "-a", "0.9"}},
    {"ZSmallRate", "1\r.001\r7\r", {"z", "-a", "0.001", "-m", "7"}},
    {"TTenDfFive", "2\r10\r.05\r5\r", {"t", "--df", "10", "-m", "5"}},
    {"TOneDf", "2\r1\r.05\r1\r", {"t", "--df", "1"}},
    {"TFractionalDf", "2\r7.4\r.05\r3\r", {"t", "--df", "7.4", "-m", "3"}},
    {"THundredDfRateNine", "2\r100\r.9\r1\r", {"t", "--df", "100", "-a", "0.9"}},
    {"TThirtyDf", "2\r30\r.01\r7\r", {"t", "--df", "30", "-a", ".01", "-m", "7"}},
    {"F", "3\r3\r12\r.05\r1\r", {"f", "--df1", "3", "--df2", "12"}},
    {"FFive", "3\r3\r12\r.05\r5\r", {"f", "--df1", "3", "--df2", "12", "-m", "5"}},
    {"FWiderThanItsField", "3\r1\r1\r.05\r10\r", {"f", "--df1", "1", "--df2", "1", "-m", "10"}},
    {"FLargeDf", "3\r4900\r4900\r.05\r1\r", {"f", "--df1", "4900", "--df2", "4900"}},
    {"R", "4\r20\r.05\r10\r", {"r", "--df", "20", "-m", "10"}},
    {"ROneDf", "4\r1\r.05\r2\r", {"r", "--df", "1", "-m", "2"}},
    {"ChiSquared", "5\r10\r.05\r5\r", {"chi2", "--df", "10", "-m", "5"}},
    {"ChiSquaredAsymptotic", "5\r25\r.05\r1\r", {"chi2", "--df", "25"}},
    {"ChiSquaredRateNine", "5\r1\r.9\r1\r", {"chi2", "--df", "1", "-a", "0.9"}},
    {"ChiSquaredLargeDf", "5\r1500\r.05\r1\r", {"chi2", "--df", "1500"}},
};

// The critical value's fixed field on the page: after the last "=" of the
// result, up to the exponent form; the overflow mark of a field too narrow
// is not a digit.
std::string page_value(const Page& page) {
  const int question = find_row(page, kPrintoutQuestion);
  const std::string line = row_trimmed(page, question - 2);
  const std::size_t equals = line.rfind('=');
  std::string field = line.substr(equals + 1, line.find("  (", equals) - equals - 1);
  field.erase(0, field.find_first_not_of(" %"));
  return field;
}

// The last column of the text form's one row.
std::string cli_value(const std::string& out) {
  const std::string row = out.substr(out.rfind('\n', out.size() - 2) + 1);
  std::istringstream words(row);
  std::string last;
  for (std::string word; words >> word;) last = word;
  return last;
}

class ClassicAsThePageTest : public ::testing::TestWithParam<SameRequest> {};

TEST_P(ClassicAsThePageTest, TheCommandLineShowsThePagesDigits) {
  const SameRequest& c = GetParam();
  ProgramRun run;
  run.platform.type("\r" + c.page_answers + "n\r6\r");
  run.run();
  ASSERT_TRUE(run.returned);
  const std::string shown = page_value(run.page_when(kPrintoutQuestion));

  std::vector<std::string> args = c.args;
  args.push_back("--classic");
  const auto answer = run_cli(args);
  ASSERT_EQ(answer.status, 0) << answer.err;
  EXPECT_EQ(cli_value(answer.out), shown);
  EXPECT_EQ(answer.err, "");
}

INSTANTIATE_TEST_SUITE_P(EachStatistic, ClassicAsThePageTest, ::testing::ValuesIn(kSameRequests),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

// F(5000, 5000) at .05 overflows the series exponential on the page; its cell
// holds the message the page shows.
TEST(ClassicErrorTest, TheExponentialsOverflowFillsItsCellAndTheOthersStillPrint) {
  ProgramRun run;
  run.platform.type("\r3\r5000\r5000\r.05\r1\r\r\r6\r");
  run.run();
  ASSERT_TRUE(run.returned);
  EXPECT_NE(find_row(run.page_when("Press <ENTER> to resume."), "In line 21 EXP(X) would overflow"), 0);

  const auto answer = run_cli({"f", "--df1", "4900", "--df2", "4900,5000", "--classic"});
  EXPECT_EQ(answer.status, 1);
  EXPECT_EQ(answer.err, "");
  EXPECT_NE(answer.out.find(" 4900  5000  0.05  In line 21 EXP(X) would overflow because ABS(X) > 87.336\n"), std::string::npos) << answer.out;
  EXPECT_NE(answer.out.find(" 4900  4900  0.05                                                    1.0481\n"), std::string::npos) << answer.out;
}

// The page holds the df of t, r and chi-squared in 16 bits: 32768 stops it
// with Overflow at the df step.
TEST(ClassicErrorTest, ADfBeyondTheClassicLimitShowsTheStopReportsError) {
  ProgramRun run;
  run.platform.type("\r2\r32768\r ");
  run.run();
  EXPECT_NE(find_row(run.page(), "Overflow in line 430 of module BONFERRO"), 0);

  const auto answer = run_cli({"t", "--df", "10,32768,inf", "--classic", "--format", "csv"});
  EXPECT_EQ(answer.status, 1);
  EXPECT_NE(answer.out.find(",10,0.05,2.2281"), std::string::npos) << answer.out;
  EXPECT_NE(answer.out.find(",32768,0.05,,Overflow in line 430\n"), std::string::npos) << answer.out;
  EXPECT_NE(answer.out.find(",inf,0.05,,Overflow in line 430\n"), std::string::npos) << answer.out;
  EXPECT_NE(run_cli({"r", "--df", "40000", "--classic"}).out.find("Overflow in line 441"), std::string::npos);
  EXPECT_NE(run_cli({"chi2", "--df", "40000", "--classic"}).out.find("Overflow in line 446"), std::string::npos);
}

TEST(ClassicErrorTest, InputsThePageDoesNotTakeAreSaidSoInTheirCells) {
  const auto one_df = run_cli({"t", "--df", "0.5,0.6", "--classic"});
  EXPECT_EQ(one_df.status, 1);
  EXPECT_NE(one_df.out.find("the page takes df above 0.5"), std::string::npos) << one_df.out;
  const auto two_df = run_cli({"f", "--df1", "0.9", "--df2", "3", "--compare"});
  EXPECT_EQ(two_df.status, 1);
  EXPECT_NE(two_df.out.find("the page takes df of 1 or more"), std::string::npos) << two_df.out;
  // Exact values have no such limits.
  EXPECT_EQ(run_cli({"f", "--df1", "0.9", "--df2", "3"}).status, 0);
}

// The classic z is off in its fourth decimal at rates of 1e-4 and below; --compare shows it.
TEST(CompareTest, TheClassicZIsOffInTheFourthDecimalAtSmallRates) {
  const auto answer = run_cli({"z", "-a", "0.0001", "--compare", "--digits", "5", "-f", "csv"});
  ASSERT_EQ(answer.status, 0);
  std::istringstream lines(answer.out);
  std::string header, row;
  std::getline(lines, header);
  std::getline(lines, row);
  EXPECT_EQ(header, "statistic,tails,method,alpha,comparisons,rate,exact,classic,relative_difference,error");
  std::vector<std::string> fields;
  std::istringstream split(row);
  for (std::string field; std::getline(split, field, ',');) fields.push_back(field);
  ASSERT_EQ(fields.size(), 9u) << row;  // the empty error field ends the row
  EXPECT_GT(std::abs(std::stod(fields[8])), 1e-5) << row;
}

}  // namespace
}  // namespace bonferroni
