// The faults of a decision's input that once lost data or misled, each now
// refused (one line on standard error, status 2, nothing on standard output)
// or answered as meant; and the options that say how a table is written:
// --separator, --missing, and --rejected for the rows that matter.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/cli_run.hpp"
#include "cli/command_line.hpp"

namespace bonferroni {
namespace {

using test_support::run_cli;
TEST(InputFaultsTest, EachIsRefusedWithWhatToDo) {
  const struct {
    std::vector<std::string> args;
    std::string input;
    std::string err;
  } cases[] = {
      // A decimal comma is two values to plain text: 0 and 1.
      {{"adjust", "0,01"}, "",
       "bonferroni: operand 1, item 2: \"0,01\" is not taken: a comma separates values and a point marks decimals; "
       "for one value write 0.01\n"},
      {{"adjust"}, "0.2\n0.1 0,005\n",
       "bonferroni: line 2, item 3: \"0,005\" is not taken: a comma separates values and a point marks decimals; for "
       "one value write 0.005\n"},
      // The number as it is meant, shown without the line's control bytes; a
      // number with its point already before the comma is no decimal comma's.
      {{"adjust"}, "0,0030\f\n",
       "bonferroni: line 1, item 2: \"0,0030?\" is not taken: a comma separates values and a point marks decimals; "
       "for one value write 0.0030?\n"},
      {{"adjust"}, "0.04,0030\n",
       "bonferroni: line 1, item 2: \"0030\" is above 1; accepted: p-values from 0 to 1, or empty, NA or NaN for "
       "a missing value\n"},
      // A table read without --column: its header names the option.
      {{"adjust"}, "\"Outcome\",p\nx,0.1\n",
       "bonferroni: line 1: \"Outcome\" is not a number, and reads as a table's header; accepted: --column NAME for "
       "the column of the values, or plain values without a header\n"},
      // A first line of numbers is no header: it would be dropped.
      {{"adjust", "--column", "1"}, "0.01\n0.02\n",
       "bonferroni: the header, \"0.01\", holds numbers alone: the first row of values would be read as the columns' "
       "names; accepted: a header row of names first, --no-header, or plain values without --column\n"},
      // A row shorter than the header: a field too few, the column perhaps not the one meant.
      {{"adjust", "--column", "p"}, "id,p,note\n1,0.5\n2,0.1,x\n",
       "bonferroni: line 2: 2 fields where the header has 3; accepted: as many fields in each row as the header has "
       "(a decimal comma only in a quoted field; a point marks decimals)\n"},
      // A name the header has twice.
      {{"adjust", "--column", "p"}, "id,p,p\na,0.1,0.2\n",
       "bonferroni: --column: \"p\" names columns 2 and 3 of the header (line 1); accepted: a name the header has "
       "once, or the column's number\n"},
      // A semicolon-separated table, as a spreadsheet with decimal commas writes it.
      {{"adjust", "--column", "p"}, "gene;p\nA;0,01\n",
       "bonferroni: line 1: the header has semicolons and no comma, as a spreadsheet writes CSV where the comma "
       "marks decimals; accepted: --separator ';' for such a table\n"},
      {{"adjust", "--column", "p", "--separator", ";"}, "gene;p\nA;0,01\n",
       "bonferroni: line 2, column 2 (p): \"0,01\" is not a number: a point marks decimals; for this number write "
       "0.01; accepted: p-values from 0 to 1, or empty, NA or NaN for a missing value\n"},
      {{"adjust", "--separator", "|", "--column", "p"}, "p\n0.1\n",
       "bonferroni: --separator: \"|\" is not taken; accepted: , ; or tab (see bonferroni adjust --help)\n"},
      {{"adjust", "--separator", ";", "0.1"}, "",
       "bonferroni: --separator: \";\" separates a table's fields, and there is no table; accepted: --separator CHAR "
       "with --column NAME (see bonferroni adjust --help)\n"},
      {{"adjust", "--missing", ".,,-", "0.1"}, "",
       "bonferroni: --missing: \".,,-\" is not taken; accepted: tokens with commas between them, such as .,-,N/A "
       "(see bonferroni adjust --help)\n"},
  };
  for (const auto& c : cases) {
    const auto answer = run_cli(c.args, c.input);
    EXPECT_EQ(answer.status, 2) << c.err;
    EXPECT_EQ(answer.out, "") << c.err;
    EXPECT_EQ(answer.err, c.err);
  }
}

TEST(InputFaultsTest, TheInputsOwnWaysOfWritingATable) {
  // Semicolons with --separator, the file's own missing tokens, the CSV back in its separator.
  const auto answer =
      run_cli({"adjust", "--column", "p", "--separator", ";", "--missing", ".,N/A,-", "--format", "csv"},
              "gene;p\nA;.\nB;0.01\nC;N/A\nD;-\nE;0.02\n");
  ASSERT_EQ(answer.status, 0) << answer.err;
  EXPECT_EQ(answer.out,
            "gene;p;bonferroni;bonferroni_reject\nA;.;;\nB;0.01;0.02;true\nC;N/A;;\nD;-;;\nE;0.02;0.04;true\n");
  // Plain values take the tokens too.
  EXPECT_EQ(run_cli({"adjust", "--missing", "null", "--format", "csv", "0.01", "null"}).out,
            "row,p,bonferroni,bonferroni_reject\n1,0.01,0.01,true\n2,,,\n");
}

TEST(InputFaultsTest, ATableWithoutAHeader) {
  const auto answer = run_cli({"adjust", "--column", "2", "--no-header", "--format", "csv"}, "a,0.01\nb,0.02\n");
  ASSERT_EQ(answer.status, 0) << answer.err;
  EXPECT_EQ(answer.out, "1,2,bonferroni,bonferroni_reject\na,0.01,0.02,true\nb,0.02,0.04,true\n");
  EXPECT_EQ(run_cli({"adjust", "--column", "1", "--no-header"}, "0.01\n0.02\n").out.substr(0, 33),
            "Adjusted p-values for 2 tests; al");
}

TEST(InputFaultsTest, RejectedShowsOnlyTheRowsSomeMethodRejects) {
  const auto answer =
      run_cli({"adjust", "0.5", "0.001", "0.02", "0.04", "--method", "holm,bh", "--rejected", "--format", "csv"});
  EXPECT_EQ(answer.out, "row,p,holm,holm_reject,bh,bh_reject\n2,0.001,0.004,true,0.004,true\n"
                        "3,0.02,0.06,false,0.04,true\n");
  const auto sorted = run_cli({"adjust", "0.03", "0.001", "0.5", "--rejected", "--sort", "--method", "bh", "--format",
                             "csv"});
  EXPECT_EQ(sorted.out, "row,p,bh,bh_reject\n2,0.001,0.003,true\n1,0.03,0.045,true\n");
  const auto none = run_cli({"adjust", "0.5", "0.3", "--rejected", "--format", "csv"});
  EXPECT_EQ(none.out, "row,p,bonferroni,bonferroni_reject\n");
}

TEST(InputFaultsTest, WaitingForATerminalsInputSaysSo) {
  const auto answer = run_cli({"adjust", "--format", "csv"}, "0.01\n", {.in = true});
  EXPECT_EQ(answer.status, 0);
  EXPECT_EQ(answer.err, "bonferroni: reading p-values from standard input; end with Ctrl+D\n");
  EXPECT_EQ(answer.out, "row,p,bonferroni,bonferroni_reject\n1,0.01,0.01,true\n");
  EXPECT_EQ(run_cli({"t", "--df", "5", "--observed", "-"}, "2.1\n", {.in = true}).err,
            "bonferroni: reading observations from standard input; end with Ctrl+D\n");
  // Not from a pipe or a file.
  EXPECT_EQ(run_cli({"adjust"}, "0.01\n", {.in = false}).err, "");
}

}  // namespace
}  // namespace bonferroni
