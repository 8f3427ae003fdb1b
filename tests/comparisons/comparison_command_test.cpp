// bonferroni tukey, dunnett and pairwise through the whole command line: the
// refusals (one line, status 2, nothing on standard output), the laid-out
// tables, the records of CSV and JSON read back, and the side-by-side table
// whose every value is the single commands' to the bit.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "families/dunnett.hpp"
#include "families/studentized_range.hpp"
#include "support/cli_run.hpp"

namespace bonferroni {
namespace {

using test_support::run_cli;

// The messages are compared whole, so a change of wording, quoting or order in the program must be
// repeated here. The accepted lists name a command's options one by one: a new option of
// bonferroni tukey changes the three cases that print its list ("extra", "--grups" and "--tails"),
// and one of bonferroni pairwise changes the case of "--observed".
TEST(ComparisonOptions, EachRefusalSaysWhatIsTaken) {
  // The struct has no name and no constructor, so the cases fill it in member order, args and then
  // err, and the array takes its length from the list.
  const struct {
    // The subcommand comes first and at least one more argument must follow, because the failure
    // message below reads args[0] and args[1] without checking the length.
    std::vector<std::string> args;
    // This is the complete text of standard error, from the program's name to the newline, so a
    // second line of output would fail the comparison.
    std::string err;
  } cases[] = {
      {{"tukey", "--groups", "1", "--df", "10"},
       "bonferroni: --groups: \"1\" is out of range; accepted: whole numbers of groups from 2 to 100, e.g. 3-10 "
       "(see bonferroni tukey --help)\n"},
      {{"tukey", "--groups", "101", "--df", "10"},
       "bonferroni: --groups: \"101\" is out of range; accepted: whole numbers of groups from 2 to 100, e.g. 3-10 "
       "(see bonferroni tukey --help)\n"},
      {{"tukey", "--groups", "2.5", "--df", "10"},
       "bonferroni: --groups: \"2.5\" is not a whole number; accepted: whole numbers of groups from 2 to 100, e.g. "
       "3-10 (see bonferroni tukey --help)\n"},
      {{"tukey", "--df", "10"},
       "bonferroni: --groups: missing; accepted: --groups K, whole numbers from 2 to 100 (see bonferroni tukey "
       "--help)\n"},
      {{"tukey", "--groups", "3"},
       "bonferroni: --df: missing; accepted: --df V, from 1 to 1e10, or inf (see bonferroni tukey --help)\n"},
      {{"tukey", "--groups", "3", "--df", "0.5"},
       "bonferroni: --df: \"0.5\" is out of range; accepted: degrees of freedom from 1 to 1e10, or inf, e.g. "
       "5-30,60,inf (see bonferroni tukey --help)\n"},
      {{"dunnett", "--groups", "3", "--df", "2e10"},
       "bonferroni: --df: \"2e10\" is out of range; accepted: degrees of freedom from 1 to 1e10, or inf, e.g. "
       "5-30,60,inf (see bonferroni dunnett --help)\n"},
      {{"tukey", "--groups", "3", "--df", "10", "--alpha", "0.7"},
       "bonferroni: --alpha: \"0.7\" is out of range; accepted: rates from 1e-10 to 0.5, such as 0.05 (see "
       "bonferroni tukey --help)\n"},
      {{"tukey", "--groups", "3", "--df", "10", "--observed", "-1"},
       "bonferroni: --observed: \"-1\" is out of range; accepted: studentized ranges of 0 or more, e.g. 3.1,12 "
       "(see bonferroni tukey --help)\n"},
      {{"dunnett", "--groups", "3", "--df", "10", "--sizes", "10,0,5"},
       "bonferroni: --sizes: \"0\" is out of range; accepted: group sizes above 0, the control's first, e.g. "
       "20,10,15 (see bonferroni dunnett --help)\n"},
      {{"dunnett", "--groups", "4", "--df", "10", "--sizes", "10,5,5"},
       "bonferroni: --sizes: \"10,5,5\" gives 3 sizes for --groups 4; accepted: one size for each of the K "
       "groups, the control's first (see bonferroni dunnett --help)\n"},
      {{"dunnett", "--df", "10", "--sizes", "10"},
       "bonferroni: --sizes: \"10\" is not taken; accepted: 2 to 100 sizes, the control's first (see bonferroni "
       "dunnett --help)\n"},
      {{"dunnett", "--groups", "3", "--df", "10", "--tails", "3"},
       "bonferroni: --tails: \"3\" is not taken; accepted: 1 or 2 (see bonferroni dunnett --help)\n"},
      {{"pairwise", "--groups", "3", "--df", "10", "--sizes", "1,2,3"},
       "bonferroni: --sizes: taken only with --control (Dunnett's unequal sizes); accepted: --control --sizes "
       "n0,n1,..., the control's first (see bonferroni pairwise --help)\n"},
      {{"pairwise", "--groups", "4", "--df", "10", "--control", "--sizes", "1,2,3"},
       "bonferroni: --sizes: \"1,2,3\" gives 3 sizes for --groups 4; accepted: one size for each of the K groups, "
       "the control's first (see bonferroni pairwise --help)\n"},
      {{"pairwise", "--df", "10", "--control"},
       "bonferroni: --groups: missing; accepted: --groups K, whole numbers from 2 to 100 (or --sizes n0,n1,...) (see "
       "bonferroni pairwise --help)\n"},
      {{"pairwise", "--groups", "3", "--df", "10", "--observed", "1"},
       "bonferroni: \"--observed\" belongs to bonferroni dunnett, bonferroni tukey and observations (bonferroni z, t, "
       "f, r or chi2 --observed), not to bonferroni pairwise; accepted: --groups, --df, --alpha, --control, --sizes, "
       "--estimate, --se, --adjusted, --t, --method, --tails, --format, --digits, --help, --version (see bonferroni "
       "pairwise --help)\n"},
      {{"pairwise", "--groups", "3,4", "--df", "10", "--estimate", "1", "--se", "1"},
       "bonferroni: --estimate: intervals are for one design; accepted: one --groups, one --df and one --alpha "
       "(see bonferroni pairwise --help)\n"},
      {{"pairwise", "--groups", "3", "--df", "10", "--estimate", "1"},
       "bonferroni: --estimate: given alone; accepted: --estimate LIST with --se LIST (see bonferroni pairwise "
       "--help)\n"},
      {{"pairwise", "--groups", "3", "--df", "10", "--estimate", "1,2,3", "--se", "1,2"},
       "bonferroni: --se: \"1,2\" gives 2 standard errors for 3 estimates; accepted: one each, or one for all "
       "(see bonferroni pairwise --help)\n"},
      {{"pairwise", "--groups", "3", "--df", "10", "--estimate", "1", "--se", "0"},
       "bonferroni: --se: \"0\" is out of range; accepted: standard errors above 0, one each or one for all (see "
       "bonferroni pairwise --help)\n"},
      {{"tukey", "--groups", "3", "--df", "10", "extra"},
       "bonferroni: \"extra\" is not taken: bonferroni tukey has no operands; accepted: --groups, --df, --alpha, "
       "--observed, --format, --digits, --help, --version (see bonferroni tukey --help)\n"},
      {{"tukey", "--grups", "3", "--df", "10"},
       "bonferroni: \"--grups\" is not an option (did you mean --groups?); accepted: --groups, --df, --alpha, "
       "--observed, --format, --digits, --help, --version (see bonferroni tukey --help)\n"},
      {{"tukey", "--groups", "3", "--df", "10", "--tails", "1"},
       "bonferroni: \"--tails\" belongs to bonferroni pairwise, bonferroni dunnett, bonferroni power, observations "
       "(bonferroni z, t, f, r or chi2 --observed) and a table (bonferroni z, t, f, r or chi2), not to bonferroni "
       "tukey; accepted: --groups, --df, --alpha, --observed, --format, --digits, --help, --version (see bonferroni "
       "tukey --help)\n"},
      {{"tukey", "--groups", "3", "--df", "10", "--format", "xml"},
       "bonferroni: --format: \"xml\" is not taken; accepted: text, csv, json, markdown (or md) (see bonferroni "
       "tukey --help)\n"},
  };
  // The checks in the loop are EXPECT and not ASSERT, so one wrong message does not hide the cases
  // after it.
  for (const auto& c : cases) {
    const auto answer = run_cli(c.args);
    EXPECT_EQ(answer.status, 2) << c.args[0] << " " << c.args[1];
    // Standard output must stay empty even where the bad option is the last one given, so nothing
    // of a table may be written before all the options are checked.
    EXPECT_EQ(answer.out, "");
    EXPECT_EQ(answer.err, c.err);
  }
}

// An option of the new commands given to another command names the one that takes it.
TEST(ComparisonOptions, TheirOptionsGivenElsewhereNameTheirCommand) {
  // adjust is given a p-value it can work on, 0.1, so that the option from another command is what
  // the refusal is about.
  const auto answer = run_cli({"adjust", "--sizes", "1,2", "0.1"});
  EXPECT_EQ(answer.status, 2);
  EXPECT_EQ(answer.out, "");
  // Only the part that names the owners is looked for. What follows it lists adjust's own options,
  // which can change without touching this test.
  EXPECT_NE(answer.err.find("\"--sizes\" belongs to bonferroni pairwise and bonferroni dunnett"), std::string::npos)
      << answer.err;
}

// This is the one test here that pins the text layout of the tukey table: the title, right-aligned
// columns, and inf as the last row label. The other tukey tests read CSV or JSON, so a change of
// spacing shows up only here.
TEST(TukeyCommand, LaysTheTableOutAsThePublishedOnes) {
  // The range 2-4 stands for the three columns K = 2, 3 and 4, and the list 5,10,inf for the three
  // rows. No --alpha is given, so the 0.05 in the expected title is the default rate.
  const auto answer = run_cli({"tukey", "--groups", "2-4", "--df", "5,10,inf"});
  EXPECT_EQ(answer.status, 0);
  EXPECT_EQ(answer.err, "");
  EXPECT_EQ(answer.out,
            "Tukey's studentized range, upper 0.05 points q; rows: error df, columns: K means\n"
            " df     K=2     K=3     K=4\n"
            "  5  3.6354  4.6017  5.2183\n"
            " 10  3.1511  3.8768  4.3266\n"
            "inf  2.7718  3.3145  3.6332\n");
}

// Splits CSV text into rows of fields and takes the quotes off, so a line such as 1,"b, c" gives
// the two fields 1 and b, c. The header is row 0, so the callers start their loops at 1. Records
// are taken to be one line each, since the quoted state starts afresh on each line.
std::vector<std::vector<std::string>> csv_rows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(text);
  // The loop ends when getline finds no more text, so the newline that ends the last record adds
  // no empty row. Empty text gives no rows at all, which the callers must check before they index.
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (const char c : line) {
      // A quote only switches the state and is not kept, so the field compares equal to the plain
      // text between the quotes.
      if (c == '"') {
        quoted = !quoted;
      } else if (c == ',' && !quoted) {
        // A comma ends the field only outside quotes. The field is then cleared, or the next one
        // would begin with this one's text.
        fields.push_back(field);
        field.clear();
      } else {
        field += c;
      }
    }
    // No comma follows the last field, so it is added after the loop. A line that ends in a comma
    // therefore gives an empty last field.
    fields.push_back(field);
    rows.push_back(fields);
  }
  return rows;
}

// strtod also reads "inf", which the df column needs, and gives 0 for text that is no number. It
// reads enough printed digits back to the same double, which the exact comparisons below rest on.
double number(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// The values are compared with EXPECT_EQ, without a tolerance, so the CSV and the JSON must print
// enough digits to give back the very double that the library function returns.
TEST(TukeyCommand, CsvAndJsonGiveTheFunctionsValues) {
  const auto csv = run_cli({"tukey", "--groups", "3,10", "--df", "20,inf", "--alpha", "0.05,0.01", "--format", "csv"});
  ASSERT_EQ(csv.status, 0);
  const auto rows = csv_rows(csv.out);
  // One header and 2 groups x 2 df x 2 alphas make 9 rows.
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"groups", "df", "alpha", "q"}));
  for (std::size_t i = 1; i < rows.size(); ++i) {
    // The arguments are read from the row itself, alpha from column 2, groups from 0 and df from
    // 1, so the check holds whatever the order of the rows. The order the function takes them in
    // differs from the order of the columns.
    EXPECT_EQ(number(rows[i][3]),
              families::tukey_quantile(number(rows[i][2]), static_cast<int>(number(rows[i][0])), number(rows[i][1])));
  }
  // With --observed the command gives tail probabilities for the listed ranges in place of
  // critical points. The cells follow the order of the list, so cells[1] is the range 12.
  const auto json = run_cli({"tukey", "--groups", "5", "--df", "60", "--observed", "3.1,12", "--format", "json"});
  ASSERT_EQ(json.status, 0);
  const auto parsed = nlohmann::json::parse(json.out);
  ASSERT_EQ(parsed["cells"].size(), 2u);
  EXPECT_EQ(parsed["cells"][1]["q"].get<double>(), 12);
  EXPECT_EQ(parsed["cells"][1]["p"].get<double>(), families::tukey_upper_tail(12, 5, 60));
}

// No --groups is given: the four sizes alone must make K = 4, which the row's first field
// confirms.
TEST(DunnettCommand, SizesGiveTheGroupsAndTheirDesign) {
  const auto answer = run_cli({"dunnett", "--df", "61", "--sizes", "20,10,15,30", "--tails", "1", "--format", "csv"});
  ASSERT_EQ(answer.status, 0);
  const auto rows = csv_rows(answer.out);
  // One df and the single default alpha leave one row under the header.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"groups", "df", "tails", "alpha", "c"}));
  EXPECT_EQ(rows[1][0], "4");
  const std::vector<double> sizes{20, 10, 15, 30};
  // The sizes go to unequal_sizes in the order of the command line, the control's 20 first,
  // because the correlations depend on which group is the control. The 0.05 is the command's
  // default alpha, and the final 1 is the --tails 1 given above.
  EXPECT_EQ(number(rows[1][4]), families::dunnett_quantile(0.05, families::unequal_sizes(sizes), 61, 1));
}

// The value of a single command's CSV answer, its last field on its one row.
double single_value(const std::vector<std::string>& args) {
  auto full = args;
  full.insert(full.end(), {"--format", "csv"});
  const auto answer = run_cli(full);
  // This is EXPECT and not ASSERT because an ASSERT returns without a value, which does not
  // compile in a function that returns double. The code below must therefore cope with a failed
  // run.
  EXPECT_EQ(answer.status, 0) << answer.err;
  const auto rows = csv_rows(answer.out);
  EXPECT_GE(rows.size(), 2u);
  // The length is tested before rows[1] is touched. NAN is equal to nothing, itself included, so a
  // run without a value also fails the caller's EXPECT_EQ and cannot pass by chance.
  return rows.size() < 2 ? NAN : number(rows[1].back());
}

// Each value of the side-by-side table is the single command's: Bonferroni and
// Sidak the t table's at m comparisons, Tukey the tukey command's q over
// sqrt 2, Dunnett the dunnett command's, Scheffe sqrt((K - 1) F) from the F table.
TEST(PairwiseCommand, EachValueIsTheSingleCommandsToTheBit) {
  // Four designs are run, all pairs and --control, each with a small finite df and with inf, so
  // both the t and the normal limit are compared.
  for (const bool control : {false, true}) {
    for (const std::string df : {"7", "inf"}) {
      const std::string groups = "5";
      std::vector<std::string> args{"pairwise", "--groups", groups, "--df", df, "--alpha", "0.01", "--format", "csv"};
      if (control) args.push_back("--control");
      const auto answer = run_cli(args);
      ASSERT_EQ(answer.status, 0) << answer.err;
      const auto rows = csv_rows(answer.out);
      // Five groups have 5 x 4 / 2 = 10 pairs, but only 5 - 1 = 4 comparisons with a control. The
      // t command knows nothing of groups, so it has to be told the count.
      const std::string m = control ? "4" : "10";
      int smallest = 0;
      for (std::size_t i = 1; i < rows.size(); ++i) {
        // The columns are read by position: 3 is the method, 5 the critical t and 6 the mark of
        // the smallest value. A new column before these would shift them.
        const std::string& method = rows[i][3];
        const double value = number(rows[i][5]);
        if (rows[i][6] == "yes") ++smallest;
        if (method == "bonferroni" || method == "sidak") {
          EXPECT_EQ(value, single_value({"t", "--df", df, "--comparisons", m, "--alpha", "0.01", "--method", method}));
        } else if (method == "tukey") {
          // Tukey's q is a range in units of one mean's error, while t divides by the error of a
          // difference, which is sqrt 2 times as large. Dividing by sqrt 2 puts q on the t scale
          // of this table.
          EXPECT_EQ(value, single_value({"tukey", "--groups", groups, "--df", df, "--alpha", "0.01"}) /
                               std::numbers::sqrt2);
        } else if (method == "dunnett") {
          EXPECT_EQ(value, single_value({"dunnett", "--groups", groups, "--df", df, "--alpha", "0.01"}));
        } else {
          // Any other name stops the test here, so a method added to the table is not compared
          // with Scheffe's formula by mistake.
          ASSERT_EQ(method, "scheffe");
          // Both fours are K - 1 for K = 5, the factor under the root and the numerator df of F.
          // They do not follow m, which is 10 without --control.
          EXPECT_EQ(value, std::sqrt(4 * single_value({"f", "--df1", "4", "--df2", df, "--alpha", "0.01"})));
        }
      }
      // The header is counted too, so this is four methods for all pairs and five with --control.
      EXPECT_EQ(rows.size(), control ? 6u : 5u);
      // Exactly one row of a design may be marked as the smallest value, whichever method it
      // belongs to.
      EXPECT_EQ(smallest, 1);
    }
  }
}

// With --control and --sizes, Dunnett's value is the dunnett command's for those sizes.
TEST(PairwiseCommand, SizesGiveDunnettsValueOfThoseSizes) {
  // Neither --tails nor --alpha is given here or to the dunnett command below, so the two must
  // also agree in their defaults.
  const auto answer = run_cli({"pairwise", "--df", "61", "--control", "--sizes", "20,10,15,30", "--format", "csv"});
  ASSERT_EQ(answer.status, 0) << answer.err;
  const auto rows = csv_rows(answer.out);
  const double dunnett = single_value({"dunnett", "--df", "61", "--sizes", "20,10,15,30"});
  // Counts the dunnett rows that were compared. Without it, a table that had lost its dunnett row
  // would pass, since the loop would skip everything.
  int found = 0;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i][0], "4");
    if (rows[i][3] != "dunnett") continue;
    EXPECT_EQ(number(rows[i][5]), dunnett);
    ++found;
  }
  EXPECT_EQ(found, 1);
}

// K = 3 has three pairs but only two estimates are given, which is accepted, so a row holds two
// intervals and not three.
TEST(PairwiseCommand, IntervalsAreTheEstimatePlusOrMinusTheValueTimesTheError) {
  const auto answer = run_cli({"pairwise", "--groups", "3", "--df", "12", "--estimate", "2.5,-1.1", "--se", "0.9,0.4",
                               "--format", "json"});
  ASSERT_EQ(answer.status, 0) << answer.err;
  const auto parsed = nlohmann::json::parse(answer.out);
  for (const auto& row : parsed["rows"]) {
    const double t = row["t"].get<double>();
    ASSERT_EQ(row["intervals"].size(), 2u);
    // The expected bounds are worked out from the t that the row itself prints, so they tie the
    // intervals to the table and say nothing about t. A lower bound of a positive estimate and an
    // upper bound of a negative one are taken, so both signs of the error term are covered.
    EXPECT_EQ(row["intervals"][0]["lower"].get<double>(), 2.5 - t * 0.9);
    EXPECT_EQ(row["intervals"][1]["upper"].get<double>(), -1.1 + t * 0.4);
  }
}

}  // namespace
}  // namespace bonferroni
