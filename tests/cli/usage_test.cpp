// What the command line says to input it cannot take: one line on standard
// error naming the argument, what was given and what is accepted, with the
// hint to --help; status 2 and nothing on standard output. And --help and
// --version, which answer on standard output with status 0.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "cli/page_arguments.hpp"
#include "text/message_text.hpp"
#include "support/cli_run.hpp"

namespace bonferroni {
namespace {

using test_support::run_cli;

// One refused command line and what its message must contain. Rows of this type in kBadInputs
// reach BadInputTest one at a time, and PrintTo shows them when a test is listed or fails.
struct BadInput {
  // The words after the program's own name, as the shell would have split them: an empty string is
  // an argument given as "", which differs from an option with no value after it.
  std::vector<std::string> args;
  std::vector<std::string> says;  // each must be in the message
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadInput with this name and signature; otherwise the parameter would be printed some other way,
// for instance as raw bytes. Only the arguments are printed, as they are enough to find the row.
void PrintTo(const BadInput& c, std::ostream* out) {
  // Without the control bytes some cases hold, which would act on the terminal.
  for (const std::string& arg : c.args) *out << one_line_text(arg) << ' ';
}

// Fragments hold the quotation marks around a value where the whole value matters: "\"0\"" does
// not match a message quoting "0.05". In a list only the item at fault is quoted, so "1-30,4O",
// which ends in the letter O and not a zero, expects "4O". A control byte is expected as one
// question mark: ESC followed by [2J reads ?[2J. A hex escape takes in every hex digit after it,
// so a new case with a digit or a letter from a to f right after \x1b needs its literal split in
// two.
const BadInput kBadInputs[] = {
    {{"q"}, {"statistic", "\"q\"", "accepted: z, t, f, r, chi2 (or chisq)"}},
    {{"--alpha", "0.05"}, {"no statistic given", "accepted: z, t, f, r, chi2"}},
    {{"z", "--foo"}, {"\"--foo\" is not an option", "accepted: --alpha"}},
    {{"z", "extra"}, {"\"extra\"", "one statistic"}},
    {{"z", "-a", "1"}, {"--alpha", "\"1\"", "up to but not including 1"}},
    {{"z", "-a", "0"}, {"--alpha", "\"0\"", "up to but not including 1"}},
    {{"z", "-a", "1e-101"}, {"--alpha", "\"1e-101\"", "from 1e-100"}},
    {{"t", "--df", "0.0009"}, {"--df", "\"0.0009\"", "from 0.001"}},
    {{"z", "--alpha=-0.1"}, {"--alpha", "\"-0.1\"", "up to but not including 1"}},
    {{"z", "--alpha"}, {"--alpha", "no value given", "--alpha=VALUE"}},
    {{"z", "--alpha="}, {"--alpha", "no value given"}},
    {{"z", "--alpha", ""}, {"--alpha", "\"\"", "not empty"}},
    {{"t", "--df", ""}, {"--df", "\"\"", "not empty"}},
    {{"z", "-m", "0"}, {"--comparisons", "\"0\"", "whole numbers from 1"}},
    {{"z", "-m", "2.5"}, {"--comparisons", "\"2.5\"", "is not a whole number", "whole numbers from 1"}},
    {{"z", "-m", "1.5,2"}, {"--comparisons", "\"1.5\" is not a whole number"}},
    {{"z", "-a", "0x1p-3"}, {"--alpha", "\"0x1p-3\" is not a number"}},
    {{"t", "--df", "30-inf"}, {"--df", "\"30-inf\" is a range with an infinite end"}},
    {{"z", "-m", "2-x"}, {"--comparisons", "\"2-x\"", "not a number"}},
    {{"t"}, {"--df", "missing", "numbers from 0.001"}},
    {{"t", "--df", "0"}, {"--df", "\"0\"", "numbers from 0.001"}},
    {{"t", "--df", "1-30,4O"}, {"--df", "\"4O\"", "not a number"}},
    {{"r", "--df", "inf"}, {"--df", "\"inf\"", "numbers from 0.001"}},
    {{"chi2", "--df", "2e10"}, {"--df", "\"2e10\"", "from 0.001 to 1e10"}},
    {{"f", "--df1", "3", "--df2", "1e300"}, {"--df2", "\"1e300\"", "from 0.001 to 1e10, or inf"}},
    {{"chi2", "--df", "10,inf"}, {"--df", "\"inf\""}},
    {{"f", "--df1", "3"}, {"--df2", "missing", "--df1 (numerator) and --df2 (denominator)"}},
    {{"f", "--df2", "3"}, {"--df1", "missing"}},
    {{"f", "--df", "3"}, {"--df", "\"3\"", "not taken for f", "--df1 (numerator) and --df2"}},
    {{"f", "--df1", "inf", "--df2", "3"}, {"--df1", "\"inf\""}},
    {{"z", "--df", "3"}, {"--df", "not taken for z", "no df"}},
    {{"t", "--df", "3", "--df1", "3"}, {"--df1", "not taken for t", "--df"}},
    {{"z", "--tails", "3"}, {"--tails", "\"3\"", "1 or 2"}},
    {{"chi2", "--df", "3", "--tails", "2"}, {"--tails", "not taken for chi2", "upper tail"}},
    {{"f", "--df1", "1", "--df2", "2", "--tails", "2"}, {"--tails", "not taken for f", "accepted: 1, or no --tails"}},
    {{"t", "--df", "3", "--tails", "1", "--classic"}, {"--tails", "\"1\"", "two-tailed", "accepted"}},
    {{"z", "--method", "tukey"}, {"--method", "\"tukey\"", "bonferroni, sidak, holm"}},
    {{"z", "--format", "xml"}, {"--format", "\"xml\"", "text, csv, json, markdown"}},
    {{"z", "--digits", "16"}, {"--digits", "\"16\"", "0 to 15"}},
    {{"z", "--digits", "-1"}, {"--digits", "\"-1\""}},
    {{"z", "--printer", "lp0"}, {"--printer", "\"lp0\"", "the page's option", "never prints"}},
    {{"z", "-m", "1-200000"}, {"--comparisons", "too long a range"}},
    {{"z", "--method", "holm", "-m", "1000-2000"}, {"more than 100000 cells"}},
    // What the user gave is quoted without the control bytes that would act on the terminal.
    {{"z", "--alpha", "0.05\x1b[2J"}, {"--alpha", "\"0.05?[2J\" is not a number"}},
    {{"z\a\x1b[31m"}, {"statistic", "\"z??[31m\""}},
    {{"z", "--fo\x1bo"}, {"\"--fo?o\" is not an option"}},
    {{"z", "--printer", "/x\x1b[2J"}, {"--printer", "\"/x?[2J\"", "the page's option"}},
    {{"z", "--classic=\x1b"}, {"--classic"}},
    {{"t", "--df", "3", "--tails", "\x07"}, {"--tails", "\"?\""}},
    {{"f", "--df", "\x1b"}, {"--df", "\"?\" is not taken for f"}},
    {{"z", "-m", "\x1b-2"}, {"--comparisons", "\"?-2\""}},
    // After "--" every argument is an operand.
    {{"z", "--", "-m"}, {"\"-m\" is one argument too many"}},
    {{"--", "z", "x"}, {"\"x\" is one argument too many"}},
};

// Empty, as the cases share no set-up; it only ties the tests to the parameter type, and
// GetParam() gives the row.
class BadInputTest : public ::testing::TestWithParam<BadInput> {};

// Checks the shape common to all refusals first and the row's own fragments last. The wording
// between the fragments is left open here; UsageMessageTest compares whole messages.
TEST_P(BadInputTest, OneLineOnStandardErrorStatusTwoNothingOnStandardOutput) {
  const auto answer = run_cli(GetParam().args);
  EXPECT_EQ(answer.status, 2);
  EXPECT_EQ(answer.out, "");
  // An assertion and not an expectation, because the lines below count on text being there. With
  // an empty string, find would give npos and size() - 1 would wrap round to the same value, so
  // the check for a single line would pass on no message at all.
  ASSERT_TRUE(answer.err.starts_with("bonferroni: ")) << answer.err;
  EXPECT_TRUE(answer.err.ends_with(" (see bonferroni --help)\n")) << answer.err;
  // The first line end must also be the last character, which makes it the only one: in "ab\n"
  // both sides are 2, in "a\nb\n" they are 1 and 3.
  EXPECT_EQ(answer.err.find('\n'), answer.err.size() - 1) << answer.err;
  // The closing line end is cut off first, as it is itself below 0x20 and would fail the check.
  for (const char c : answer.err.substr(0, answer.err.size() - 1)) {
    // Without the cast, bytes of UTF-8 text from 0x80 up would be negative where char is signed
    // and so count as control bytes. DEL, 0x7F, is named apart because it lies above 0x20.
    EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) << "control byte in " << answer.err;
  }
  // Each fragment is looked for from the start of the message, so their order in the row does not
  // matter. A missing one does not stop the loop, and a single run reports all that are missing.
  for (const std::string& part : GetParam().says) {
    EXPECT_NE(answer.err.find(part), std::string::npos) << "no \"" << part << "\" in " << answer.err;
  }
}

// The tests are numbered by the row's position in the table, so a row put in the middle shifts the
// numbers of those after it; add it at the end if a filter somewhere relies on a number.
INSTANTIATE_TEST_SUITE_P(Refused, BadInputTest, ::testing::ValuesIn(kBadInputs));

// Each message whole, as the user reads it: what went wrong, with what was
// given quoted whole, and what to write instead.
TEST(UsageMessageTest, EachMessageSaysWhatWasMeant) {
  // The closing parts that many messages share are written once here. They are compared letter for
  // letter, so a change to the command's wording or to a limit has to be made here too.
  constexpr std::string_view kAlphaAccepted =
      "accepted: rates from 1e-100 up to but not including 1, lists such as 0.05,0.01";
  constexpr std::string_view kCountAccepted = "accepted: whole numbers from 1 to 9e15, lists and ranges such as 2-10,15,20";
  // The order counts as well as the names, since the whole message is compared. --observed is not
  // in this list although one case below expects it as the suggestion for --observd: suggestions
  // are drawn from more options than the list shows.
  constexpr std::string_view kOptions =
      "accepted: --alpha, --comparisons, --df, --df1, --df2, --tails, --method, --classic, --compare, --format, "
      "--digits, --threads, --help, --version";
  // Both parts are made strings first because a std::string and a std::string_view cannot portably
  // be joined with +. The head carries its own "; " before the tail.
  const auto with = [](std::string_view head, std::string_view tail) { return std::string(head) + std::string(tail); };
  // Some rows mark where a message changes form. Alpha 5 is answered with "5% is 0.05", but 250
  // gets no such conversion: 250 / 100 is 2.5, which would be refused in turn. Of an option of
  // 5002 characters the first 100 are quoted, the two dashes and 98 letters, and then three dots.
  const struct {
    std::vector<std::string> args;
    // The text between the program's name and the hint to --help, both of which the loop below
    // adds.
    std::string message;
  } cases[] = {
      // A comma inside what reads as one number.
      {{"z", "--alpha", "0,05"},
       with("--alpha: \"0,05\" is not taken: a comma separates list items and a point marks decimals; for one "
            "number write 0.05; ",
            kAlphaAccepted)},
      {{"z", "-m", "1,000,000"},
       with("--comparisons: \"1,000,000\" is not taken: a comma separates list items and a point marks decimals; "
            "for one number write 1000000; ",
            kCountAccepted)},
      // Past the largest count, the message says where the counts end.
      {{"z", "-m", "1e16"}, with("--comparisons: \"1e16\" is out of range; ", kCountAccepted)},
      {{"z", "-m", "5-1e16"}, with("--comparisons: \"5-1e16\" reaches values out of range; ", kCountAccepted)},
      {{"z", "-m", "0,5"},
       with("--comparisons: \"0,5\" is not taken: a comma separates list items and a point marks decimals; for one "
            "number write 0.5; ",
            kCountAccepted)},
      // A percentage where a proportion is meant.
      {{"z", "--alpha", "5"},
       with("--alpha: \"5\" is 1 or more: alpha is a proportion such as 0.05, not a percentage (5% is 0.05); ",
            kAlphaAccepted)},
      {{"z", "--alpha", "1"},
       with("--alpha: \"1\" is 1 or more: alpha is a proportion such as 0.05, not a percentage (1% is 0.01); ",
            kAlphaAccepted)},
      {{"z", "--alpha", "250"},
       with("--alpha: \"250\" is 1 or more: alpha is a proportion such as 0.05, not a percentage; ", kAlphaAccepted)},
      {{"z", "--alpha", "5%"},
       with("--alpha: \"5%\" is a percentage: alpha is a proportion such as 0.05 (5% is 0.05); ", kAlphaAccepted)},
      {{"z", "--alpha", "0.05,2.5%"},
       with("--alpha: \"2.5%\" is a percentage: alpha is a proportion such as 0.05 (2.5% is 0.025); ",
            kAlphaAccepted)},
      // What was given, whole: blanks, tabs and line ends shown.
      {{"z", "-m", "3\r"},
       with("--comparisons: \"3?\" (ending in CR: a script with Windows line ends?) is not a number; ",
            kCountAccepted)},
      {{"t\r"},
       "statistic: \"t?\" (ending in CR: a script with Windows line ends?) is not taken; accepted: z, t, f, r, chi2 "
       "(or chisq)"},
      {{"z", "-m", "\t3 "}, with("--comparisons: \"?3 \" is not a number; ", kCountAccepted)},
      {{"z", "-m", " 3\n4"}, with("--comparisons: \" 3?4\" is not a number; ", kCountAccepted)},
      {{"z", "--alpha=0.05\u202E"}, with("--alpha: \"0.05?\" is not a number; ", kAlphaAccepted)},
      // The nearest option to a misspelt one.
      {{"z", "--comparison", "5"}, with("\"--comparison\" is not an option (did you mean --comparisons?); ", kOptions)},
      {{"z", "--comparisons5"}, with("\"--comparisons5\" is not an option (did you mean --comparisons?); ", kOptions)},
      {{"z", "--Alpha=0.1"}, with("\"--Alpha=0.1\" is not an option (did you mean --alpha?); ", kOptions)},
      {{"z", "--aplha", "0.1"}, with("\"--aplha\" is not an option (did you mean --alpha?); ", kOptions)},
      // An observed statistic's option mistyped reaches the tables' parser.
      {{"t", "--df", "20", "--observd", "2.1"}, with("\"--observd\" is not an option (did you mean --observed?); ", kOptions)},
      {{"z", "--comp", "5"},
       with("\"--comp\" is not an option (did you mean --comparisons or --compare?); ", kOptions)},
      {{"t", "--dff", "3"}, with("\"--dff\" is not an option (did you mean --df, --df1 or --df2?); ", kOptions)},
      {{"z", "--quiet"}, with("\"--quiet\" is not an option; ", kOptions)},
      {{"z", "-q"}, with("\"-q\" is not an option; ", kOptions)},
      {{"z", "--tailzzz"}, with("\"--tailzzz\" is not an option; ", kOptions)},  // three letters off
      {{"z", "--" + std::string(5000, 'a')},
       with("\"--" + std::string(98, 'a') + "...\" is not an option; ", kOptions)},
      // An option given twice.
      {{"t", "--df", "10", "--df", "20"},
       "--df: given twice (\"10\", \"20\"); accepted: --df once, with one list for several values: --df 10,20"},
      {{"t", "--alpha", "0.05", "-d", "10", "-a", "0.01"},
       "--alpha: given twice (\"0.05\", \"0.01\"); accepted: --alpha once, with one list for several values: "
       "--alpha 0.05,0.01"},
      {{"z", "-m", "2", "-m", "3", "--comparisons=4"},
       "--comparisons: given 3 times (\"2\", \"3\", \"4\"); accepted: --comparisons once, with one list for several "
       "values: --comparisons 2,3,4"},
      {{"z", "-f", "csv", "--format", "json"}, "--format: given twice (\"csv\", \"json\"); accepted: --format once"},
      {{"z", "--classic", "--classic"}, "--classic: given twice; accepted: --classic once"},
      {{"z", "-m", "2\x1b[2J", "-m", "3"},
       "--comparisons: given twice (\"2?[2J\", \"3\"); accepted: --comparisons once, with one list for several "
       "values: --comparisons 2?[2J,3"},
      // Options that contradict each other.
      {{"z", "--classic", "--compare"},
       "--classic and --compare: not taken together; accepted: one of them, --classic for the classic values alone "
       "or --compare for exact and classic values side by side"},
      // F and chi-squared are of the upper tail: one tail, never two.
      {{"chi2", "--df", "3", "--tails", "2"},
       "--tails: \"2\" is not taken for chi2, whose critical value is always of the upper tail; accepted: 1, or no "
       "--tails"},
      {{"f", "--df1", "3", "--df2", "12", "--tails", "2"},
       "--tails: \"2\" is not taken for f, whose critical value is always of the upper tail; accepted: 1, or no "
       "--tails"},
  };
  // One loop runs all the rows with expectations that do not end the test, so one wrong message
  // does not hide the others.
  for (const auto& c : cases) {
    // Names the row in a failure, which would otherwise point at the same lines for every case.
    SCOPED_TRACE(one_line_text(c.message));
    const auto answer = run_cli(c.args);
    EXPECT_EQ(answer.status, 2);
    EXPECT_EQ(answer.out, "");
    // Equality covers the line end as well, so text after the hint or a second line would fail
    // here.
    EXPECT_EQ(answer.err, "bonferroni: " + c.message + " (see bonferroni --help)\n");
  }
}

// The command is its first word, in any case of its letters; any other line
// is a statistic's, whose statistic may follow its options, and a command's
// word later on the line is no command.
TEST(UsageTest, TheCommandIsChosenByItsFirstWord) {
  // The capital letter is deliberate: the command's word is matched whatever its case. The
  // singular "1 test" goes with the single p-value.
  EXPECT_TRUE(run_cli({"Adjust", "0.5"}).out.starts_with("Adjusted p-values for 1 test"));
  // The statistic comes after an option and its value, so 10 must be taken as the value of --df
  // and not as the operand.
  EXPECT_TRUE(run_cli({"--df", "10", "t"}).out.starts_with("Student's t, two-tailed"));
  EXPECT_TRUE(run_cli({"--df", "10", "t", "--observed", "2"}).out.starts_with("Student's t, two-tailed, df 10: "));
  // Here adjust stands where a statistic could, after --df 10. It must be recognised as a
  // command's word and get its own message, not the one for an unknown statistic.
  const auto later = run_cli({"--df", "10", "adjust"});
  EXPECT_EQ(later.status, 2);
  EXPECT_EQ(later.err, "bonferroni: \"adjust\" is a command of its own and comes first; accepted: bonferroni adjust "
                       "[OPTIONS] [P ...] (see bonferroni --help)\n");
}

// An option given to a command that does not take it: the refusal names the
// command that does, whichever command the line is.
TEST(UsageMessageTest, AnOptionOfAnotherCommandNamesTheCommandThatTakesIt) {
  // Unlike the table of UsageMessageTest above, these rows hold the entire line with the program's
  // name and the hint, because the hint varies: a line of adjust points to bonferroni adjust
  // --help, a table's line to bonferroni --help. The first option is quoted as it was typed, "-m"
  // or "--comparisons=3", not under its long name alone.
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"t", "--df", "10", "-m", "5", "--sort"},
       "bonferroni: \"-m\" belongs to bonferroni power and a table (bonferroni t), and --sort to bonferroni adjust "
       "and observations "
       "(bonferroni t --observed): not taken together; accepted: the options of one of them (see bonferroni --help)\n"},
      {{"z", "--observed", "2", "--threads", "4"},
       "bonferroni: \"--threads\" belongs to a table (bonferroni z), and --observed to bonferroni dunnett, bonferroni "
       "tukey and observations (bonferroni z "
       "--observed): not taken together; accepted: the options of one of them (see bonferroni --help)\n"},
      {{"adjust", "--observed", "1"},
       "bonferroni: \"--observed\" belongs to bonferroni dunnett, bonferroni tukey and observations (bonferroni z, t, f, r "
       "or chi2 --observed), not to "
       "bonferroni adjust; accepted: the options bonferroni adjust --help lists (see bonferroni adjust --help)\n"},
      {{"adjust", "--comparisons=3", "0.01"},
       "bonferroni: \"--comparisons=3\" belongs to bonferroni power and a table (bonferroni z, t, f, r or chi2), "
       "not to bonferroni adjust; accepted: the options bonferroni adjust --help lists (see bonferroni adjust "
       "--help)\n"},
      {{"adjust", "--goal", "marginal", "0.01"},
       "bonferroni: \"--goal\" belongs to bonferroni power, not to bonferroni adjust; accepted: the options "
       "bonferroni adjust --help lists (see bonferroni adjust --help)\n"},
      {{"power", "t", "--d", "0.5", "--n", "20", "--sort"},
       "bonferroni: \"--sort\" belongs to bonferroni adjust and observations (bonferroni z, t, f, r or chi2 "
       "--observed), not to bonferroni power; accepted: --d, --design, --ratio, --groups, --f, --df1, --f2, --w, "
       "--df, --rho, --n, --power, --tails, --comparisons, --method, --alpha, --goal, --format, --digits, --help, "
       "--version (see bonferroni power --help)\n"},
  };
  // The refusals of every command are held to the same terms: status 2, an empty standard output
  // and the exact text on standard error.
  for (const auto& c : cases) {
    SCOPED_TRACE(one_line_text(c.message));
    const auto answer = run_cli(c.args);
    EXPECT_EQ(answer.status, 2);
    EXPECT_EQ(answer.out, "");
    EXPECT_EQ(answer.err, c.message);
  }
}

// The options a refusal lists are those --help shows (the page's --printer,
// taken only alone, aside): a new option cannot be missing from either.
TEST(UsageMessageTest, TheAcceptedOptionsAreThoseHelpLists) {
  // The two texts compared both come from the program itself, so no list of options has to be kept
  // up to date in this test.
  const std::string all_help = run_cli({"--help"}).out;
  // If the heading is not there, find gives npos and substr keeps the whole help, so options shown
  // in examples would then be checked too.
  const std::string help = all_help.substr(0, all_help.find("Examples:"));  // the examples show other commands
  // An option that cannot exist is used only to draw out the list of accepted ones.
  const std::string refusal = run_cli({"z", "--no-such-option"}).err;
  // With no "accepted: " in the refusal, substr throws std::out_of_range, which GoogleTest reports
  // as a failure of this test.
  const std::string accepted = refusal.substr(refusal.find("accepted: "));
  std::size_t listed = 0;
  // Goes from one pair of dashes to the next; the step of 2 moves past the pair just handled,
  // without which the loop would find it again for ever.
  for (std::size_t at = help.find("--"); at != std::string::npos; at = help.find("--", at + 2)) {
    // The name stops at the first character that cannot belong to it: "--alpha=VALUE" gives
    // "--alpha". At the very end of the text there may be none, and substr then takes what is
    // left.
    const std::size_t end = help.find_first_of(" =,)\n", at);
    const std::string name = help.substr(at, end - at);
    // Leaves out a bare "--", the page's own option and dashes not followed by a letter, such as a
    // rule drawn with them. The cast is needed because isalpha is undefined for negative values.
    if (name.size() <= 2 || name == "--printer" || !std::isalpha(static_cast<unsigned char>(name[2]))) continue;
    ++listed;
    EXPECT_NE(accepted.find(name), std::string::npos) << name << " missing from: " << refusal;
  }
  // If the help changed so that no name was recognised, the loop would check nothing and the test
  // would pass; this makes it fail instead.
  EXPECT_GT(listed, 0u);
  // Looked for in the refusal directly, whether or not the scan of the help came across them.
  for (const std::string_view word : {"--threads", "--help", "--version"}) {
    EXPECT_NE(accepted.find(word), std::string::npos) << refusal;
  }
}

// Other spellings of what the options take give the same answer.
TEST(UsageTest, SpellingsOfTheSameRequestGiveTheSameAnswer) {
  // Each row pairs a line with its plain spelling. The expected output is not written down but
  // taken from a second run, so changes in layout do not touch this test.
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> same_as;
  } cases[] = {
      {{"t", "--df", "Infinity"}, {"t", "--df", "inf"}},
      {{"t", "--df", "INFINITY,10"}, {"t", "--df", "inf,10"}},
      {{"f", "--df1", "3", "--df2", "InF"}, {"f", "--df1", "3", "--df2", "inf"}},
      {{"z", "--format", "md"}, {"z", "--format", "markdown"}},
      {{"z", "-f", "MD"}, {"z", "--format", "markdown"}},
      {{"adjust", "--format", "md", "0.01", "0.2"}, {"adjust", "--format", "markdown", "0.01", "0.2"}},
      {{"t", "--df", "9", "--observed", "2.5", "-f", "md"}, {"t", "--df", "9", "--observed", "2.5", "-f", "markdown"}},
      {{"z", "-m", "3", "--method", "\u0161id\u00E1k"}, {"z", "-m", "3", "--method", "sidak"}},  // šidák
      {{"z", "-m", "3", "--method", "\u0160id\u00E1k"}, {"z", "-m", "3", "--method", "sidak"}},  // Šidák
      {{"z", "-m", "3", "--method", "\u0160ID\u00C1K"}, {"z", "-m", "3", "--method", "sidak"}},  // ŠIDÁK
      {{"f", "--df1", "3", "--df2", "12", "--tails", "1"}, {"f", "--df1", "3", "--df2", "12"}},
      {{"f", "--df1", "3", "--df2", "12", "--tails", "1", "--classic"}, {"f", "--df1", "3", "--df2", "12", "--classic"}},
      {{"chi2", "--df", "3", "--tails", "1"}, {"chi2", "--df", "3"}},
      {{"chi2", "--df", "3", "--tails", "1", "--compare"}, {"chi2", "--df", "3", "--compare"}},
  };
  // The pairs are compared on standard output alone; the status is checked on both sides first.
  for (const auto& c : cases) {
    // The last argument serves as the label, and some rows share one, such as markdown's short
    // forms.
    SCOPED_TRACE(one_line_text(c.args.back()));
    const auto answer = run_cli(c.args);
    const auto expected = run_cli(c.same_as);
    EXPECT_EQ(answer.status, 0) << answer.err;
    // Stops the test, since a refused reference line leaves nothing to compare with: two refusals
    // would both have an empty output and look equal.
    ASSERT_EQ(expected.status, 0) << expected.err;
    EXPECT_EQ(answer.out, expected.out);
  }
  // Names that are not quite the method's are still refused.
  EXPECT_EQ(run_cli({"z", "--method", "sid\u00E1"}).status, 2);
  // The accent is a combining mark after the k and not part of the a, so the word is not the
  // method's name, though its letters without marks spell sidak.
  EXPECT_EQ(run_cli({"z", "--method", "\u0161idak\u0301"}).status, 2);
}

// Covers values joined with "=", short options with the value apart or attached as in -d10, the
// statistic before or after the options, its capital letter, and "--" before the statistic or at
// the end.
TEST(UsageTest, GnuFormsOfTheOptionsAllGiveTheSameAnswer) {
  const std::string expected = run_cli({"t", "--df", "10", "--comparisons", "5", "--alpha", "0.01"}).out;
  // The type is spelled out because nested braces have none of their own for the loop to deduce.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"t", "--df=10", "--comparisons=5", "--alpha=0.01"},
           {"T", "-d", "10", "-m", "5", "-a", "0.01"},
           {"-d10", "-m5", "-a0.01", "t"},
           {"-d", "10", "-m", "5", "-a", "0.01", "--", "t"},                   // options end at "--"
           {"t", "-d", "10", "-m", "5", "-a", "0.01", "--"},
       }) {
    // The status is checked along with the text, so a refused line is reported with its message
    // and not just as a difference in output.
    const auto answer = run_cli(args);
    EXPECT_EQ(answer.status, 0) << answer.err;
    EXPECT_EQ(answer.out, expected) << args[0];
  }
  // Two things in one comparison: chisq is another name for chi2, and the name is taken in
  // capitals.
  EXPECT_EQ(run_cli({"chisq", "--df", "3"}).out, run_cli({"CHI2", "--df", "3"}).out);
}

// The help is searched for parts and not compared whole, so its wording can change as long as
// these remain.
TEST(UsageTest, HelpAndVersionAnswerOnStandardOutput) {
  const auto help = run_cli({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  for (const std::string_view part : {"Usage: bonferroni", "--alpha", "--comparisons", "--df1", "--tails",
                                      "--method", "--classic", "--compare", "--format", "--digits", "--printer",
                                      "Examples:", "bonferroni t --df 10 --comparisons 5", "Exit status",
                                      "Each option is given at most once"}) {
    EXPECT_NE(help.out.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(run_cli({"-h"}).out, help.out);
  // "x" is no number of degrees of freedom and would be refused, but --help anywhere on the line
  // is answered before the values are judged.
  EXPECT_EQ(run_cli({"t", "--df", "x", "--help"}).out, help.out);
  const auto version = run_cli({"--version"});
  EXPECT_EQ(version.status, 0);
  // BONFERRONI_VERSION has to be a macro for a string literal, as it is joined to its neighbours
  // when compiled.
  EXPECT_EQ(version.out, "bonferroni " BONFERRONI_VERSION "\n");
  EXPECT_EQ(run_cli({"-V"}).out, version.out);
}

// A stream that takes nothing, as standard output on a full disk.
struct RefusingBuffer : std::streambuf {
  // No buffer area is ever set, so the very first character arrives here. The end-of-file value
  // reports failure, and the std::ostream on top then goes into its error state.
  int overflow(int) override { return traits_type::eof(); }
};

// Calls run_command_line itself and not run_cli, because the test has to supply the output stream.
// A table and the help are both tried, as either can be what fails to be written.
TEST(UsageTest, AnAnswerTheOutputDoesNotTakeIsAWriteErrorWithStatusOne) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{"z"}, {"--help"}}) {
    // Made anew on each pass, as a stream stays in its error state once a write has failed. The
    // buffer is declared before the stream that points to it and so outlives it.
    RefusingBuffer refusing;
    std::ostream out(&refusing);
    std::ostringstream err;
    EXPECT_EQ(cli::run_command_line(args, {out, err, false}), 1) << args[0];
    // Standard error still works here, so the failure can be told there even though the answer was
    // lost.
    EXPECT_TRUE(err.str().starts_with("bonferroni: write error: ")) << err.str();
  }
}

// The page's arguments and the DEST they name; nothing for the command line's.
TEST(PageArgumentsTest, OnlyNoArgumentsOrThePrinterAloneStartThePage) {
  using Dest = std::optional<std::string>;
  // No printer and an empty printer are different results: no arguments give nullopt, "--printer="
  // gives an empty name. Only the first "=" separates, so "--printer=a=b" names "a=b". Anything
  // beyond the one option and its value, as the z after /tmp/out, leaves the line to the command.
  const struct {
    std::vector<std::string> arguments;
    bool page;
    // Compared only in rows where page is true; in the others it is nullopt and plays no part.
    Dest printer;
  } cases[] = {
      {{}, true, std::nullopt},
      {{"--printer", "lp:office"}, true, "lp:office"},
      {{"--printer=lp:office"}, true, "lp:office"},
      {{"--printer=a=b"}, true, "a=b"},
      {{"--printer="}, true, ""},
      {{"--printer"}, false, std::nullopt},
      {{"--printerx"}, false, std::nullopt},
      {{"--printerx", "lp:office"}, false, std::nullopt},
      {{"--printer", "/tmp/out", "z"}, false, std::nullopt},
      {{"z"}, false, std::nullopt},
      {{"--help"}, false, std::nullopt},
      {{"--version"}, false, std::nullopt},
  };
  for (const auto& c : cases) {
    // The empty row needs its own label, as there is no first argument to read.
    SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments[0]);
    const auto page = cli::page_arguments(c.arguments);
    // Ends the test when the two disagree on whether the page starts, since the printer could not
    // then be compared sensibly.
    ASSERT_EQ(page.has_value(), c.page);
    if (page) {
      EXPECT_EQ(page->printer, c.printer);
    }
  }
}

}  // namespace
}  // namespace bonferroni
