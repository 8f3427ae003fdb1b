// pairwise's comparisons read from a table (--input, its columns named by
// --estimate, --se, --t and --label): the same answer as the same values given
// as lists, every form with the labels, standard input, and the refusals.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

#include "support/cli_run.hpp"
#include "support/temp_folder.hpp"

namespace bonferroni {
namespace {

using test_support::run_cli;

// Three comparisons of K = 3 means; the third label holds the separator, and
// the t column is the quotients of the first two as doubles.
constexpr const char* kTable =
    "contrast,diff,se,t\n"
    "B - A,2.5,0.9,2.7777777777777777\n"
    "C - A,-1.1,0.9,-1.2222222222222223\n"
    "\"C - B, late\",3.6,0.9,4\n";

// Writes the table to a file for the tests that use the fixture. GoogleTest makes a new object for
// each test, so each has its own file and none sees what another did. The file name holds spaces,
// so a path with spaces is tried throughout.
class ComparisonInput : public ::testing::Test {
 protected:
  ComparisonInput() {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a test can run the program on the file.
    std::ofstream(path_) << kTable;
  }
  std::string path() const { return path_.string(); }
  // Puts a test's own options after the design and the file they share. K = 3 has three pairs,
  // which matches the table's three rows. An empty tail is allowed, and the refusals use it for
  // --input without a column.
  std::vector<std::string> line(std::vector<std::string> tail) const {
    std::vector<std::string> args{"pairwise", "--groups", "3", "--df", "12", "--input", path()};
    args.insert(args.end(), tail.begin(), tail.end());
    return args;
  }

 private:
  // The folder must stay declared before path_, because members are initialised in the order of
  // declaration and path_ is built from folder_.path().
  test_support::TempFolder folder_{"pairwise input"};
  std::filesystem::path path_ = folder_.path() / "results of the trial.csv";
};

// The outputs are compared as whole text, so a table read without --label must leave no trace of
// where its values came from. The quoted label "C - B, late" matters here as well: split at its
// comma, it would shift the columns of the third row.
TEST_F(ComparisonInput, ATableGivesWhatTheSameListsGive) {
  const std::vector<std::string> design{"pairwise", "--groups", "3", "--df", "12"};
  // Copies the design before adding to it, so the same design serves the next case.
  const auto with = [&](std::vector<std::string> tail) {
    std::vector<std::string> args = design;
    args.insert(args.end(), tail.begin(), tail.end());
    return args;
  };
  // With --input these options name columns. In the first case --se 3 is the third column, se, and
  // not a standard error of 3. That column holds 0.9 in each row, so it equals the single 0.9
  // given for all in the list.
  const struct {
    std::vector<std::string> from_table;
    std::vector<std::string> from_lists;
  } cases[] = {
      {{"--estimate", "diff", "--se", "3"}, {"--estimate", "2.5,-1.1,3.6", "--se", "0.9"}},
      {{"--estimate", "2", "--se", "se", "--adjusted", "-f", "csv"},
       {"--estimate", "2.5,-1.1,3.6", "--se", "0.9", "--adjusted", "-f", "csv"}},
      {{"--t", "t", "--method", "tukey,holm,bh", "-f", "json"},
       {"--t", "2.7777777777777777,-1.2222222222222223,4", "--method", "tukey,holm,bh", "-f", "json"}},
  };
  for (const auto& c : cases) {
    // Only the run from the table has its status checked. The run from the lists is held to it by
    // the comparison of the two outputs.
    const auto table = run_cli(line(c.from_table));
    const auto lists = run_cli(with(c.from_lists));
    ASSERT_EQ(table.status, 0) << table.err;
    EXPECT_EQ(table.out, lists.out);
  }
}

TEST_F(ComparisonInput, LabelsNameTheComparisonsInEveryForm) {
  const auto text = run_cli(line({"--estimate", "diff", "--se", "se", "--label", "contrast"}));
  ASSERT_EQ(text.status, 0) << text.err;
  // The two spaces after the label ask for it with the spacing of a column behind it, and not only
  // somewhere in a sentence.
  EXPECT_NE(text.out.find("B - A  "), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("C - B, late"), std::string::npos) << text.out;
  // With labels, a comparison must not also be named by its estimate's value.
  EXPECT_EQ(text.out.find("estimate 2.5"), std::string::npos) << text.out;

  // The label column is given by its number here and by its name above, so both ways are tried.
  const auto csv = run_cli(line({"--estimate", "diff", "--se", "se", "--label", "1", "-f", "csv"}));
  ASSERT_EQ(csv.status, 0) << csv.err;
  // Only the header is compared. The label that holds a comma is quoted together with its "lower"
  // or "upper", so it stays one field.
  EXPECT_EQ(csv.out.substr(0, csv.out.find('\n')),
            "groups,df,alpha,method,comparisons,t,smallest,controls,lower B - A,upper B - A,lower C - A,upper C - A,"
            "\"lower C - B, late\",\"upper C - B, late\"");

  const auto decisions = run_cli(line({"--t", "t", "--label", "contrast", "--method", "holm", "-f", "csv"}));
  ASSERT_EQ(decisions.status, 0) << decisions.err;
  // The inner find gives the first newline and the outer one the second, so the header and the
  // first row are compared. Of the three p-values this one is the second smallest, so Holm doubles
  // it: 0.01672 x 2 = 0.03344, which is below 0.05 and gives true.
  EXPECT_EQ(decisions.out.substr(0, decisions.out.find('\n', decisions.out.find('\n') + 1)),
            "row,label,t,p,holm,holm_reject\n1,B - A,2.7777777777777777,0.016719126874671926,0.03343825374934385,true");

  const auto json = run_cli(line({"--t", "t", "--label", "contrast", "-f", "json"}));
  ASSERT_EQ(json.status, 0) << json.err;
  // The rows are copied out by value, because the parsed document is a temporary that is gone
  // after this statement.
  const auto rows = nlohmann::json::parse(json.out)["rows"];
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[2]["label"], "C - B, late");
  EXPECT_EQ(rows[2]["t"].get<double>(), 4);
}

// A label's control bytes never reach the terminal as they are.
TEST(ComparisonInputLabels, ControlBytesAreShownAsMarks) {
  const test_support::TempFolder folder("pairwise labels");
  const auto path = folder.path() / "t.csv";
  // The label holds an escape byte followed by [2J, the sequence that clears a terminal's screen.
  // The hex escape ends at the bracket, which is not a hex digit, so exactly one control byte is
  // written.
  std::ofstream(path) << "name,t\n\"a\x1b[2Jb\",2.5\n";
  const auto answer = run_cli({"pairwise", "--groups", "2", "--df", "10", "--input", path.string(), "--t", "t",
                               "--label", "name"});
  ASSERT_EQ(answer.status, 0) << answer.err;
  EXPECT_EQ(answer.out.find('\x1b'), std::string::npos);
  // One mark takes the place of the one control byte, and the printable characters after it stay
  // as they are.
  EXPECT_NE(answer.out.find("a?[2Jb"), std::string::npos) << answer.out;
}

// The table's text is handed to run_cli as standard input. The output must equal the run on the
// file to the letter, so it cannot mention which source was read.
TEST_F(ComparisonInput, StandardInputIsReadForADash) {
  const auto answer = run_cli({"pairwise", "--groups", "3", "--df", "12", "--input", "-", "--t", "t"}, kTable);
  ASSERT_EQ(answer.status, 0) << answer.err;
  EXPECT_EQ(answer.out, run_cli(line({"--t", "t"})).out);
}

TEST_F(ComparisonInput, EachRefusalSaysWhatIsTaken) {
  const test_support::TempFolder folder("pairwise refusals");
  // The file does exist: what is missing is the value, since its only t cell is NA.
  const std::string missing = (folder.path() / "missing.csv").string();
  std::ofstream(missing) << "name,t\nB - A,NA\n";
  // Four values are one more than the three pairs of K = 3, so the count is refused although each
  // value is a good number.
  const std::string four = (folder.path() / "four.csv").string();
  std::ofstream(four) << "t\n1\n2\n3\n4\n";
  // The pointer to the help ends the messages about how options are used. Those about the header,
  // a cell or a folder end without it, so it is added case by case.
  const std::string see = " (see bonferroni pairwise --help)\n";
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {line({}),
       "bonferroni: --input: no column named; accepted: --input FILE with --estimate NAME and --se NAME, or --t NAME "
       "(by name or 1-based number)" + see},
      {line({"--estimate", "diff"}),
       "bonferroni: --estimate: given alone; accepted: --estimate NAME with --se NAME" + see},
      {line({"--t", "x"}),
       "bonferroni: --t: \"x\" is not a column of the header (line 1); accepted: one of its names, contrast, diff, "
       "se, t, or a number from 1 to 4\n"},
      {line({"--t", "contrast"}),
       "bonferroni: line 2, column 1 (contrast): \"B - A\" is not a number; accepted: finite t values, in every "
       "row\n"},
      {{"pairwise", "--groups", "3", "--df", "12", "--input", missing, "--t", "t"},
       "bonferroni: line 2, column 2 (t): \"NA\" is missing; accepted: finite t values, in every row\n"},
      {{"pairwise", "--groups", "3", "--df", "12", "--input", four, "--t", "1"},
       "bonferroni: --input: \"" + four +
           "\" gives 4 values for the 3 comparisons of all pairs of K = 3 means; accepted: at most one value per "
           "comparison" + see},
      {{"pairwise", "--groups", "3", "--df", "12", "--t", "1", "--label", "name"},
       "bonferroni: --label: taken only with --input; accepted: --input FILE --label NAME, the column that names "
       "each comparison" + see},
      {{"pairwise", "--groups", "3", "--df", "12", "--input", folder.path().string(), "--t", "t"},
       "bonferroni: --input: \"" + folder.path().string() + "\" is a folder; accepted: a file to read\n"},
  };
  for (const auto& c : cases) {
    const auto answer = run_cli(c.args);
    EXPECT_EQ(answer.status, 2) << answer.err;
    EXPECT_EQ(answer.out, "");
    // The message is compared whole, with the file's own path in it, which is why the expected
    // texts are put together at run time.
    EXPECT_EQ(answer.err, c.err);
  }
}

}  // namespace
}  // namespace bonferroni
