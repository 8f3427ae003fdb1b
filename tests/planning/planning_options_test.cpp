// Every refusal of the power command's parser, each message whole as the
// user reads it: one line on standard error naming the option and what it
// takes, status 2, nothing on standard output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/cli_run.hpp"

namespace bonferroni {
namespace {

using test_support::run_cli;

// Most cases hold a single fault, so their message doesn't depend on the order of the parser's
// checks. Two hold a pair and do fix an order: power t with --w also lacks --d, and power f --df1
// with --f also lacks --f2. In both the misplaced option is reported, not the missing one. The
// last case runs adjust instead of power, to show that an option of power is refused elsewhere
// too, with the help pointer naming the command that was run.
TEST(PlanningOptionsTest, EachRefusalNamesTheOptionAndWhatItTakes) {
  const struct {
    // The arguments as the program receives them after its own name, already split, so no shell
    // quoting applies. A value that starts with a minus sign, as in --d -0.5, still belongs to the
    // option before it and is refused for its range, not as an unknown option. A list such as
    // 0.8,1.2 stays one argument, and the message then quotes just the item at fault, 1.2.
    std::vector<std::string> args;
    // The full text, from the program's name to the final line feed, so any change of wording in
    // the parser has to be made here as well. The messages for --bogus and --observed both spell
    // out every option of the power command: adding, renaming or reordering one changes both. The
    // wording also separates kinds of fault: a number outside its limits is out of range, 2.5 for
    // --n is not a whole number, and 80% is not taken but comes with its proportion, 0.8.
    std::string err;
  } cases[] = {
      {{"power", "t", "--d", "0", "--n", "5"},
       "bonferroni: --d: \"0\" is out of range; accepted: effect sizes above 0, up to 1e6, such as 0.2,0.5,0.8 (see bonferroni power --help)\n"},
      {{"power", "t", "--d", "-0.5", "--n", "5"},
       "bonferroni: --d: \"-0.5\" is out of range; accepted: effect sizes above 0, up to 1e6, such as 0.2,0.5,0.8 (see bonferroni power --help)\n"},
      {{"power", "t", "--d", "0.5", "--power", "1"},
       "bonferroni: --power: \"1\" is out of range; accepted: powers above 0 and below 1, such as 0.8,0.9 (see bonferroni power --help)\n"},
      {{"power", "t", "--d", "0.5", "--power", "80%"},
       "bonferroni: --power: \"80%\" is not taken; accepted: powers above 0 and below 1, such as 0.8,0.9 (80% is 0.8) (see bonferroni power --help)\n"},
      {{"power", "t", "--d", "0.5", "--power", "0.8,1.2"},
       "bonferroni: --power: \"1.2\" is out of range; accepted: powers above 0 and below 1, such as 0.8,0.9 (see bonferroni power --help)\n"},
      {{"power", "f", "--groups", "1", "--f", "0.2", "--n", "5"},
       "bonferroni: --groups: \"1\" is out of range; accepted: a whole number of groups from 2 to 10000 (see bonferroni power --help)\n"},
      {{"power", "f", "--f", "0.2", "--n", "5"},
       "bonferroni: power f needs its design; accepted: --groups K with --f (one-way ANOVA), or --df1 U with --f2 (the general F test) (see bonferroni power --help)\n"},
      {{"power", "f", "--groups", "3", "--df1", "2", "--f", "0.2", "--n", "5"},
       "bonferroni: --groups: \"3\" is given beside --df1 \"2\"; accepted: --groups K with --f (one-way ANOVA), or --df1 U with --f2 (the general F) (see bonferroni power --help)\n"},
      {{"power", "chi2", "--w", "0.3", "--n", "100"},
       "bonferroni: power chi2 needs its degrees of freedom; accepted: --df DF, 1 to 10000 (see bonferroni power --help)\n"},
      {{"power", "chi2", "--w", "0.3", "--df", "0", "--n", "100"},
       "bonferroni: --df: \"0\" is out of range; accepted: a whole df from 1 to 10000 (see bonferroni power --help)\n"},
      {{"power", "chi2", "--w", "0.3", "--df", "20000", "--n", "100"},
       "bonferroni: --df: \"20000\" is out of range; accepted: a whole df from 1 to 10000 (see bonferroni power --help)\n"},
      {{"power", "t", "--d", "0.5"},
       "bonferroni: power t asks nothing; accepted: --n (the power), --power (the smallest n) or both (the smallest effect) (see bonferroni power --help)\n"},
      {{"power", "t", "--n", "20"},
       "bonferroni: power t needs its effect size; accepted: --d LIST with --n (see bonferroni power --help)\n"},
      {{"power", "t", "--w", "0.3", "--n", "20"},
       "bonferroni: --w: \"0.3\" is not taken for power t; accepted: --w for chi2 (see bonferroni power --help)\n"},
      {{"power", "t", "--d", "0.5", "--n", "1"},
       "bonferroni: --n: \"1\" is not taken; accepted: whole sample sizes from 2 to 10000000 per group (see bonferroni power --help)\n"},
      {{"power", "t", "--d", "0.5", "--n", "2.5"},
       "bonferroni: --n: \"2.5\" is not a whole number; accepted: whole sample sizes from 2 to 10000000 per group (see bonferroni power --help)\n"},
      {{"power", "t", "--d", "0.5", "--n", "20", "--tails", "3"},
       "bonferroni: --tails: \"3\" is out of range; accepted: 1 or 2 (see bonferroni power --help)\n"},
      {{"power", "f", "--groups", "3", "--f", "0.2", "--n", "20", "--tails", "2"},
       "bonferroni: --tails: \"2\" is not taken for power f; accepted: no --tails: F and chi2 take the upper tail (see bonferroni power --help)\n"},
      {{"power", "t", "--d", "0.5", "--n", "20", "--method", "hochberg"},
       "bonferroni: --method: \"hochberg\" is not taken; accepted: bonferroni, sidak (or šidák) or holm (see bonferroni power --help)\n"},
      {{"power", "t", "--d", "0.5", "--n", "20", "--goal", "conjunctive"},
       "bonferroni: --goal: \"conjunctive\" is not taken for power t; accepted: --goal with --power (see bonferroni power --help)\n"},
      {{"power", "t", "--d", "0.5", "--power", "0.8", "--goal", "all"},
       "bonferroni: --goal: \"all\" is not taken; accepted: marginal, disjunctive or conjunctive (see bonferroni power --help)\n"},
      {{"power", "q", "--d", "0.5", "--n", "20"},
       "bonferroni: statistic: \"q\" is not taken; accepted: t, z, f, chi2 (or chisq) or r (see bonferroni power --help)\n"},
      {{"power", "--d", "0.5", "--n", "20"},
       "bonferroni: no statistic given to plan; accepted: power t, z, f, chi2 or r with its options (see bonferroni power --help)\n"},
      {{"power", "t", "--d", "0.5", "--n", "20", "--bogus"},
       "bonferroni: \"--bogus\" is not an option; accepted: --d, --design, --ratio, --groups, --f, --df1, --f2, --w, --df, --rho, --n, --power, --tails, --comparisons, --method, --alpha, --goal, --format, --digits, --help, --version (see bonferroni power --help)\n"},
      {{"power", "t", "--d", "0.5", "--n", "20", "--observed", "3"},
       "bonferroni: \"--observed\" belongs to bonferroni dunnett, bonferroni tukey and observations (bonferroni z, t, f, r or chi2 --observed), not to bonferroni power; accepted: --d, --design, --ratio, --groups, --f, --df1, --f2, --w, --df, --rho, --n, --power, --tails, --comparisons, --method, --alpha, --goal, --format, --digits, --help, --version (see bonferroni power --help)\n"},
      {{"power", "r", "--rho", "1", "--n", "20"},
       "bonferroni: --rho: \"1\" is out of range; accepted: correlations above 0 and below 1, such as 0.1,0.3,0.5 (see bonferroni power --help)\n"},
      {{"power", "t", "--design", "one-sample", "--ratio", "2", "--d", "0.5", "--n", "20"},
       "bonferroni: --ratio: \"2\" is not taken for power t --design one-sample; accepted: --ratio for the two-sample t (see bonferroni power --help)\n"},
      {{"power", "t", "--design", "triple", "--d", "0.5", "--n", "20"},
       "bonferroni: --design: \"triple\" is not taken; accepted: two-sample, one-sample or paired (see bonferroni power --help)\n"},
      {{"power", "t", "--d", "0.5", "--n", "20", "--alpha", "5"},
       "bonferroni: --alpha: \"5\" is 1 or more: alpha is a proportion such as 0.05, not a percentage (5% is 0.05); accepted: a rate from 1e-100, below 1, such as 0.05 (see bonferroni power --help)\n"},
      {{"power", "t", "--d", "0.5", "--n", "20", "--comparisons", "0"},
       "bonferroni: --comparisons: \"0\" is out of range; accepted: whole numbers of comparisons from 1, e.g. 1-5,10 (see bonferroni power --help)\n"},
      {{"power", "t", "--d", "0.5", "--n", "20", "--power", "0.8"},
       "bonferroni: --d: \"0.5\" is given beside --n and --power, which ask for the smallest effect; accepted: two of --d, --n and --power (see bonferroni power --help)\n"},
      {{"power", "f", "--df1", "3", "--f", "0.2", "--n", "50"},
       "bonferroni: --f: \"0.2\" is not taken for power f --df1; accepted: --f2 (see bonferroni power --help)\n"},
      {{"power", "t", "--d", "0.5", "--n", "20", "--format", "xml"},
       "bonferroni: --format: \"xml\" is not taken; accepted: text, csv, json, markdown (or md) (see bonferroni power --help)\n"},
      {{"power", "t", "--d", "0.5", "--n", "20", "t"},
       "bonferroni: \"t\" is one argument too many; accepted: one statistic and options (see bonferroni power --help)\n"},
      {{"adjust", "--goal", "marginal", "0.1"},
       "bonferroni: \"--goal\" belongs to bonferroni power, not to bonferroni adjust; accepted: the options bonferroni adjust --help lists (see bonferroni adjust --help)\n"},
  };
  // The checks in the loop are EXPECTs, so one wrong message doesn't hide the cases after it.
  for (const auto& c : cases) {
    // Goes through the whole command line and not the parser alone, so the exit status and the
    // choice of stream are tested along with the text.
    const auto answer = run_cli(c.args);
    // Status 2 sets a refused command line apart from a valid question without an answer, which
    // ends with 1, as when no n reaches the power asked. The expected message is added to the
    // failure output because the status alone wouldn't tell which case failed.
    EXPECT_EQ(answer.status, 2) << c.err;
    // Standard output must stay empty, since a script reading CSV or JSON from it would otherwise
    // take the refusal for data.
    EXPECT_EQ(answer.out, "") << c.err;
    // Compared whole and byte for byte, so a second line, a lost line feed or another encoding of
    // the accented method name would fail.
    EXPECT_EQ(answer.err, c.err);
  }
}

}  // namespace
}  // namespace bonferroni
