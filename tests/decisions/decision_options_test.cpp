// Every refusal of the decisions' parser (adjust, and a statistic's
// observations), each message whole as the user reads it: one line on
// standard error, status 2, nothing on standard output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/cli_run.hpp"
#include "text/message_text.hpp"

namespace bonferroni {
namespace {

using test_support::run_cli;

// Runs a table of faulty command lines through run_cli and compares the status and both output
// streams with what a refusal must give. The rows are independent, so their order is free and a
// new refusal is one more row. Rows that begin with adjust end in the hint to bonferroni adjust
// --help, while those for a statistic point to bonferroni --help. No standard input is given, and
// x.csv is not created here, so the refusals come from the options themselves and not from reading
// data.
TEST(DecisionOptionsTest, EachRefusalSaysWhatWasGivenAndWhatIsTaken) {
  // The rows run from adjust's own options to those of a statistic: digits, degrees of freedom,
  // where the observations come from, tails, and the statistic's name. A fault is often set among
  // otherwise good options, so that one reason remains: for f, --df is refused although --df1 and
  // --df2 are both given. The pairs for --df and its column forms are repeated for z, t and f
  // because each statistic accepts a different set, and the message names that set.
  const struct {
    // The arguments after the program's name, each passed whole with no shell to split it. So
    // "0.1,0.2" is one value for --alpha and is refused as a list, and "" is a real empty
    // argument. An empty --method is refused as an empty value, while the gap in "holm,,bh" is
    // refused as an empty item of the list, with the list of methods.
    std::vector<std::string> args;
    // The entire text of standard error, from the program's name to the line end. The pieces of a
    // literal are joined as they stand, so a blank at a break belongs to the message. Wording
    // shared by several rows has to change in each of them. Similar ranges still differ: --df for
    // t accepts inf, while --df for r and --df1 for f refuse it, and their messages leave out "or
    // inf".
    std::string err;
  } cases[] = {
      {{"adjust", "--method", "foo", "0.1"},
       "bonferroni: --method: \"foo\" is not taken; accepted: bonferroni, sidak, holm, holm-sidak, "
       "hochberg, hommel, bh (or fdr), by, or all, in a list such as holm,bh (see bonferroni adjust "
       "--help)\n"},
      {{"adjust", "--method", "holm,,bh", "0.1"},
       "bonferroni: --method: \"\" is not taken; accepted: bonferroni, sidak, holm, holm-sidak, hochberg, "
       "hommel, bh (or fdr), by, or all, in a list such as holm,bh (see bonferroni adjust --help)\n"},
      {{"adjust", "--alpha", "0.1,0.2", "0.1"},
       "bonferroni: --alpha: \"0.1,0.2\" is not taken; accepted: one value; a rate from 1e-100, below 1, "
       "such as 0.05 (see bonferroni adjust --help)\n"},
      {{"adjust", "--alpha", "1", "0.1"},
       "bonferroni: --alpha: \"1\" is out of range; accepted: a rate from 1e-100, below 1, such as 0.05 "
       "(see bonferroni adjust --help)\n"},
      {{"adjust", "--format", "xml", "0.1"},
       "bonferroni: --format: \"xml\" is not taken; accepted: text, csv, json, markdown (or md) (see "
       "bonferroni adjust --help)\n"},
      {{"adjust", "--n", "2.5", "0.1"},
       "bonferroni: --n: \"2.5\" is not a whole number; accepted: a whole number of tests from 1, at least "
       "the count of p-values (see bonferroni adjust --help)\n"},
      {{"adjust", "--n", "0", "0.1"},
       "bonferroni: --n: \"0\" is out of range; accepted: a whole number of tests from 1, at least the "
       "count of p-values (see bonferroni adjust --help)\n"},
      {{"adjust", "--label", "name", "0.1"},
       "bonferroni: --label: \"name\" names a column of a table, and there is none; accepted: --label NAME "
       "with --column NAME (see bonferroni adjust --help)\n"},
      {{"adjust", "--input", "x.csv", "0.1"},
       "bonferroni: --input: \"x.csv\" is given beside p-values as operands; accepted: one of them (see "
       "bonferroni adjust --help)\n"},
      {{"adjust", "--column", "p", "0.1"},
       "bonferroni: --column: \"p\" names a column of a table, and operands are plain p-values; accepted: "
       "--column NAME with a table on standard input or in --input FILE (see bonferroni adjust --help)\n"},
      {{"adjust", "--bogus", "0.1"},
       "bonferroni: \"--bogus\" is not an option; accepted: the options bonferroni adjust --help lists (see "
       "bonferroni adjust --help)\n"},
      {{"adjust", "--alpha", "0.1", "--alpha", "0.2", "0.1"},
       "bonferroni: --alpha: given twice (\"0.1\", \"0.2\"); accepted: --alpha once (see bonferroni adjust "
       "--help)\n"},
      {{"adjust", "--alpha"},
       "bonferroni: --alpha: no value given; accepted: a value after it, as --alpha VALUE or --alpha=VALUE "
       "(see bonferroni adjust --help)\n"},
      {{"adjust", "--sort", "--sort", "0.1"},
       "bonferroni: --sort: given twice; accepted: --sort once (see bonferroni adjust --help)\n"},
      {{"t", "--df", "3", "--observed", "1", "--digits", "16"},
       "bonferroni: --digits: \"16\" is not taken; accepted: a whole number from 0 to 15 (see bonferroni --help)\n"},
      {{"t", "--df", "3", "--observed", "1", "--digits", "x"},
       "bonferroni: --digits: \"x\" is not taken; accepted: a whole number from 0 to 15 (see bonferroni --help)\n"},
      {{"t", "--df", "3", "--observed", "1", "--df-column", "d"},
       "bonferroni: --df-column: \"d\" names a column of a table, and there is none; accepted: --df-column "
       "NAME with --column NAME (see bonferroni --help)\n"},
      {{"t", "--df", "3", "--observed", "1", "--df1-column", "d"},
       "bonferroni: --df1-column: \"d\" names a column of a table, and there is none; accepted: "
       "--df1-column NAME with --column NAME (see bonferroni --help)\n"},
      {{"t", "--df", "3", "--observed", "1", "--df2-column", "d"},
       "bonferroni: --df2-column: \"d\" names a column of a table, and there is none; accepted: "
       "--df2-column NAME with --column NAME (see bonferroni --help)\n"},
      {{"z", "--observed", "1", "--df", "3"},
       "bonferroni: --df: \"3\" is not taken for z; accepted: no df (see bonferroni --help)\n"},
      {{"z", "--observed", "1", "--df1", "3"},
       "bonferroni: --df1: \"3\" is not taken for z; accepted: no df (see bonferroni --help)\n"},
      {{"z", "--observed", "1", "--df2", "3"},
       "bonferroni: --df2: \"3\" is not taken for z; accepted: no df (see bonferroni --help)\n"},
      {{"z", "--column", "p", "--df-column", "d"},
       "bonferroni: --df-column: \"d\" is not taken for z; accepted: no df (see bonferroni --help)\n"},
      {{"z", "--column", "p", "--df1-column", "d"},
       "bonferroni: --df1-column: \"d\" is not taken for z; accepted: no df (see bonferroni --help)\n"},
      {{"z", "--column", "p", "--df2-column", "d"},
       "bonferroni: --df2-column: \"d\" is not taken for z; accepted: no df (see bonferroni --help)\n"},
      {{"t", "--observed", "1", "--df", "3", "--df1", "2"},
       "bonferroni: --df1: \"2\" is not taken for t; accepted: --df (see bonferroni --help)\n"},
      {{"t", "--observed", "1", "--df", "3", "--df2", "2"},
       "bonferroni: --df2: \"2\" is not taken for t; accepted: --df (see bonferroni --help)\n"},
      {{"t", "--column", "p", "--df-column", "d", "--df1-column", "e"},
       "bonferroni: --df1-column: \"e\" is not taken for t; accepted: --df-column (see bonferroni --help)\n"},
      {{"t", "--column", "p", "--df-column", "d", "--df2-column", "e"},
       "bonferroni: --df2-column: \"e\" is not taken for t; accepted: --df-column (see bonferroni --help)\n"},
      {{"t", "--column", "p", "--df", "3", "--df-column", "d"},
       "bonferroni: --df: \"3\" is given beside --df-column; accepted: one of them (see bonferroni --help)\n"},
      {{"t", "--observed", "1"},
       "bonferroni: --df: missing; t needs its degrees of freedom: --df N, or --df-column NAME with a table "
       "(see bonferroni --help)\n"},
      {{"t", "--observed", "1", "--df", "0"},
       "bonferroni: --df: \"0\" is out of range; accepted: a number from 0.001 to 1e10, or inf (see "
       "bonferroni --help)\n"},
      {{"t", "--observed", "1", "--df", "3,4"},
       "bonferroni: --df: \"3,4\" is not taken; accepted: one value; a number from 0.001 to 1e10, or inf "
       "(see bonferroni --help)\n"},
      {{"r", "--observed", "0.5", "--df", "inf"},
       "bonferroni: --df: \"inf\" is not taken here; accepted: a number from 0.001 to 1e10 (see bonferroni "
       "--help)\n"},
      {{"f", "--observed", "1", "--df", "3", "--df1", "2", "--df2", "3"},
       "bonferroni: --df: \"3\" is not taken for f; accepted: --df1 (numerator) and --df2 (denominator) "
       "(see bonferroni --help)\n"},
      {{"f", "--column", "p", "--df-column", "d", "--df1", "1", "--df2", "2"},
       "bonferroni: --df-column: \"d\" is not taken for f; accepted: --df1-column and --df2-column (see "
       "bonferroni --help)\n"},
      {{"f", "--observed", "1", "--df1", "2"},
       "bonferroni: --df2: missing; f needs its degrees of freedom: --df2 N, or --df2-column NAME with a "
       "table (see bonferroni --help)\n"},
      {{"f", "--observed", "1", "--df2", "2"},
       "bonferroni: --df1: missing; f needs its degrees of freedom: --df1 N, or --df1-column NAME with a "
       "table (see bonferroni --help)\n"},
      {{"f", "--observed", "1", "--df1", "inf", "--df2", "3"},
       "bonferroni: --df1: \"inf\" is not taken here; accepted: a number from 0.001 to 1e10 (see bonferroni "
       "--help)\n"},
      {{"f", "--column", "p", "--df1", "2", "--df1-column", "a", "--df2", "3"},
       "bonferroni: --df1: \"2\" is given beside --df1-column; accepted: one of them (see bonferroni --help)\n"},
      {{"t", "--df", "3", "--sort"},
       "bonferroni: no observations given; accepted: --observed LIST, --observed - (standard input), or "
       "--column NAME with a table on standard input or in --input FILE (see bonferroni --help)\n"},
      {{"t", "--df", "3", "--observed", "1", "--column", "p"},
       "bonferroni: --observed: \"1\" is given beside --column; accepted: one of them (see bonferroni --help)\n"},
      {{"t", "--df", "3", "--observed", "1", "--input", "x.csv"},
       "bonferroni: --input: \"x.csv\" is given beside --observed; accepted: --input FILE with --column "
       "NAME (see bonferroni --help)\n"},
      {{"chi2", "--df", "3", "--observed", "1", "--tails", "2"},
       "bonferroni: --tails: \"2\" is not taken for chi2, whose p-value is always of the upper tail; "
       "accepted: no --tails (see bonferroni --help)\n"},
      {{"t", "--df", "3", "--observed", "1", "--tails", "3"},
       "bonferroni: --tails: \"3\" is not taken; accepted: 1 or 2 (see bonferroni --help)\n"},
      {{"t", "--df", "3", "--observed", "1", "extra"},
       "bonferroni: \"extra\" is one argument too many; accepted: one statistic and options (see bonferroni "
       "--help)\n"},
      {{"t", "--df", "3", "--observed", "1", "--bogus"},
       "bonferroni: \"--bogus\" is not an option; accepted: the options bonferroni t --observed - --help "
       "lists (see bonferroni --help)\n"},
      {{"--observed", "1"},
       "bonferroni: no statistic given for the observations; accepted: z, t, f, r, chi2, or bonferroni "
       "adjust for p-values (see bonferroni --help)\n"},
      {{"q", "--observed", "1"},
       "bonferroni: statistic: \"q\" is not taken; accepted: z, t, f, r, chi2 (or chisq) (see bonferroni --help)\n"},
      {{"adjust", "--input", "", "0.1"},
       "bonferroni: --input: \"\" is not taken; accepted: a value that is not empty (see bonferroni adjust "
       "--help)\n"},
      {{"adjust", "--method", ""},
       "bonferroni: --method: \"\" is not taken; accepted: a value that is not empty (see bonferroni adjust "
       "--help)\n"},
  };
  // The checks in the loop are EXPECTs, so one changed message does not hide the rows after it,
  // and a single run shows every row that needs attention.
  for (const auto& c : cases) {
    // All rows share the same check lines, so a failure's line number cannot tell them apart. The
    // trace adds the expected message to any failure in this turn of the loop and is dropped at
    // its end.
    SCOPED_TRACE(one_line_text(c.err));
    // Called without a second argument, so no input text is supplied even for rows with --column,
    // which would otherwise take their table from standard input.
    const auto answer = run_cli(c.args);
    // A refusal has its own status, apart from the 0 of an answer, so a script can tell the two
    // without reading the message.
    EXPECT_EQ(answer.status, 2);
    // Guards the order of work: had the program begun its answer before checking the options, a
    // header or caption would appear here, and a pipeline would take it for data.
    EXPECT_EQ(answer.out, "");
    // Equality rather than a search within the text, so a second message, a warning before it or a
    // lost line end fails as well. It also pins which fault is reported: for --alpha given twice,
    // both values must be quoted, in the order given.
    EXPECT_EQ(answer.err, c.err);
  }
}

}  // namespace
}  // namespace bonferroni
