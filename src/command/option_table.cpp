/*
 * Holds each command's options as rows of one array and builds from it the CLI11 parsers, the
 * option lists that refusals quote, and the answer to which commands take an option. A row carries
 * a mask of the commands it serves, so one option may have several rows with different help, while
 * no command may meet the same name twice. CommandOptions turns the rows of one command into an
 * app bound to its own text fields; the parse then fills those fields, and the queries on given
 * options make sense only after it. asks_for_observations builds a throwaway app of its own,
 * because whether a statistic's line means a table or observations has to be known before the
 * right set of options can be chosen.
 */
#include "command/option_table.hpp"

#include <algorithm>
#include <array>

#include "command/answer_form.hpp"
#include "command/names.hpp"
#include "command/rate_methods.hpp"
#include "command/statistics.hpp"
#include "command/usage_error.hpp"

#ifndef BONFERRONI_VERSION
#error "BONFERRONI_VERSION names the program's version"
#endif

namespace bonferroni::cli {
namespace {

// The raw string reaches --help exactly as typed, line breaks and indents included. It ends at the
// first closing parenthesis followed directly by a double quote, so the text itself must not hold
// that pair.
constexpr std::string_view kTableExamples = R"(Examples:
  bonferroni t --df 10 --comparisons 5
  bonferroni z --comparisons 1-10
  bonferroni t --df 1-30,40,60,120,inf --comparisons 2-10 --format markdown
  bonferroni f --df1 3 --df2 12 --alpha 0.05,0.01 --format csv
  bonferroni chi2 --df 1-5 --comparisons 10 --compare
  bonferroni z --comparisons 5 --method holm --format json

Decisions: adjusted p-values and verdicts (bonferroni adjust --help), and the
p-values of observed statistics (bonferroni t --observed - --help):
  bonferroni adjust 0.01 0.04 0.03 0.005 --method holm,bh
  bonferroni t --df 20 --observed 2.1,3.5,-1.2 --method holm

All pairs and many to one: Tukey's and Dunnett's critical values, and the
families side by side (bonferroni tukey, dunnett or pairwise --help):
  bonferroni tukey --groups 3-6 --df 10,20,inf
  bonferroni pairwise --groups 5 --df 45 --control

Each option is given at most once: several values go in one list (--df 10,20).
With no arguments, or with only --printer DEST, bonferroni starts its page.
Exit status: 0 answered; 1 a value failed (its cell shows the error)
or the answer could not be written; 2 the command line was not understood.)";

// The first example under holm, traced: sorted, the p-values are 0.005, 0.01, 0.03 and 0.04, times
// 4, 3, 2 and 1 they give 0.02, 0.03, 0.06 and 0.04, and the last is raised to 0.06 because an
// adjusted value may not fall below the one before it.
constexpr std::string_view kAdjustExamples = R"(Examples:
  bonferroni adjust 0.01 0.04 0.03 0.005
  bonferroni adjust --method holm,bh 0.01,0.04,0.03,0.005
  bonferroni adjust --method all --format csv < p-values.txt
  bonferroni adjust --input results.csv --column p --label gene --method bh --sort
  bonferroni adjust --input scan.csv --column p --by chromosome --method qvalue,bky
  bonferroni adjust --input gwas.tsv --column LOG10P --p-scale neglog10 --out-scale neglog10
  scan | bonferroni adjust --threshold 1e-6 --n 1000000000 --method bh,by

Missing values (an empty field, NA, NaN) stay in place and are not counted.
Exit status: 0 answered; 1 the answer could not be written;
2 the command line or the input was not taken.)";

// The note on step-down and step-up values follows from how the two kinds stop. Holm goes from the
// smallest p-value and ends at the first that fails, so a later observation beyond its own
// critical value can still be kept back by an earlier one. A step-up method goes from the largest,
// and the first that passes carries all smaller p-values with it.
constexpr std::string_view kObservedExamples = R"(Examples:
  bonferroni t --df 20 --observed 2.1,3.5,-1.2
  bonferroni z --observed 1.5,2.8,3.1 --method holm
  bonferroni r --df 28 --observed 0.45,0.61 --tails 1
  bonferroni f --df1 3 --df2 40 --observed 4.2,2.1 --method all
  bonferroni t --input tests.csv --column t --df-column df --label test --method holm

r's df is n - 2 for n pairs. The p-value of an observation is two-tailed for
z, t and r (at its size), the upper tail with --tails 1 and for F and chi2.
Critical values: the one value of Bonferroni and Sidak, the value at the
observation's rank for the stepwise methods; Hommel has none.
Each is the double nearest the exact value, and may lie just below it: an
observation equal to it can fall short. A step-down method's value (holm,
holm-sidak) is needed but not enough; a step-up method's is enough.
Exit status: 0 answered; 1 the answer could not be written;
2 the command line or the input was not taken.)";

constexpr std::string_view kPowerExamples = R"(Examples:
  bonferroni power t --d 0.5 --n 64
  bonferroni power t --d 0.5 --power 0.8 --comparisons 10
  bonferroni power t --d 0.2,0.5,0.8 --power 0.8 --comparisons 1-5,10 --format markdown
  bonferroni power t --design paired --d 1.2 --power 0.9 --alpha 0.01
  bonferroni power f --groups 4 --f 0.28 --n 20
  bonferroni power f --df1 3 --f2 0.15 --power 0.8
  bonferroni power chi2 --w 0.3 --df 3 --n 100
  bonferroni power r --rho 0.3 --power 0.8 --comparisons 20 --goal disjunctive
  bonferroni power z --n 30 --power 0.8

Given --n, the power; given --power, the smallest whole n that reaches it,
with the power at n and at n - 1; given both, the smallest effect. --n is per
group for the two-sample t and the ANOVA, the total otherwise. The powers of
M comparisons: of one (marginal), of at least one (disjunctive) and of all
(conjunctive) of M independent comparisons with the same effect, and the
expected number found. Holm's level is its first step's, alpha / M: the
marginal and conjunctive powers are lower bounds for Holm, the disjunctive
one is Holm's exactly.
Exit status: 0 answered; 1 no n up to 10^7 reaches the power, or the answer
could not be written; 2 the command line was not understood.)";

// The words of the values that are a fixed set, from the lists the parsers read.
std::vector<std::string> statistic_words() {
  // Each statistic gives its name and, where it has one, its alias right after it. The alias is
  // tested first because an empty one would add an empty word to the list.
  std::vector<std::string> words;
  for (const Statistic& statistic : statistics()) {
    words.emplace_back(statistic.name);
    if (!statistic.alias.empty()) words.emplace_back(statistic.alias);
  }
  return words;
}

// Used by the rows where --method takes a single name, those of the table and of power. Where
// --method takes a list, the row leaves its words out and value_words gives nothing for it.
std::vector<std::string> rate_method_words() {
  std::vector<std::string> words;
  for (const RateMethod& method : rate_methods()) words.emplace_back(method.name);
  return words;
}

// This is the array form_option searches, so a name added there is both taken and listed without a
// change here.
std::vector<std::string> form_words() {
  std::vector<std::string> words;
  for (const FormName& form : kFormNames) words.emplace_back(form.name);
  return words;
}

// The words from here to the separators are written out by hand, not read from a list shared with
// a parser, so a change in what such an option takes has to be repeated here and in the row's
// help.
std::vector<std::string> tails_words() { return {"1", "2"}; }
// These are only the named choices: --pi0 also takes a number, a lambda in [0, 1), which no list
// of words can show. The words are therefore not a full test of validity.
std::vector<std::string> pi0_words() { return {"smoother", "bootstrap"}; }
std::vector<std::string> p_scale_words() { return {"neglog10", "ln"}; }
std::vector<std::string> out_scale_words() { return {"neglog10"}; }
// The tab is given by its name, since the character itself is hard to type on a command line and
// hard to see in a list.
std::vector<std::string> separator_words() { return {",", ";", "tab"}; }

// The braces hold two iterators, not two words. Neither converts to a string, so the vector takes
// its range constructor and copies each word of the array.
std::vector<std::string> design_words() { return {std::begin(kDesignWords), std::end(kDesignWords)}; }
std::vector<std::string> goal_words() { return {std::begin(kGoalWords), std::end(kGoalWords)}; }
// The t-scale note with the first observed value of the last example: q = 3.1 is 3.1 / 1.4142,
// about 2.19, as a t value.
constexpr std::string_view kTukeyExamples = R"(Examples:
  bonferroni tukey --groups 3 --df 10
  bonferroni tukey --groups 2-10 --df 5-30,40,60,120,inf --format markdown
  bonferroni tukey --groups 5 --df 60 --observed 3.1,12

The rows are the error df, the columns the number of means K, as in the
published tables. q / sqrt 2 is the t-scale value (bonferroni pairwise).
Exit status: 0 answered; 1 the answer could not be written;
2 the command line was not understood.)";

// The formula with the sizes 20,10,15,30 of the third example: n0 = 20, so l is 10/30 = 0.333,
// 15/35 = 0.429 and 30/50 = 0.6, and the first two comparisons correlate at sqrt(0.333 * 0.429),
// about 0.378. Equal sizes make every l 1/2 and so every correlation 1/2.
constexpr std::string_view kDunnettExamples = R"(Examples:
  bonferroni dunnett --groups 5 --df 45
  bonferroni dunnett --groups 2-10 --df 10-30,60,inf --tails 1
  bonferroni dunnett --df 61 --sizes 20,10,15,30
  bonferroni dunnett --groups 4 --df 20 --observed 2.1,-2.9

K counts the control: K - 1 comparisons with it. Unequal sizes n0,n1,...
(the control first) give the correlations sqrt(l_i l_j), l_i = n_i / (n_i + n0).
Exit status: 0 answered; 1 the answer could not be written;
2 the command line was not understood.)";

// The counts in the examples follow from the design: 3 groups have 3 * 2 / 2 = 3 pairs, hence
// three estimates, and 5 groups with a control have 4 comparisons, of which the last example gives
// two t values and leaves two to be counted as p-values of 1.
constexpr std::string_view kPairwiseExamples = R"(Examples:
  bonferroni pairwise --groups 4 --df 20
  bonferroni pairwise --groups 5 --df 45 --control
  bonferroni pairwise --groups 3 --df 12 --estimate 2.5,-1.1,3.6 --se 0.9
  bonferroni pairwise --groups 3 --df 12 --estimate 2.5,-1.1,3.6 --se 0.9 --adjusted
  bonferroni pairwise --groups 5 --df 45 --control --t 2.9,-1.2 --method dunnett,holm
  bonferroni pairwise --df 61 --control --sizes 20,10,15,30 --t 2.5,-1,2.2

Each value is on the t scale (a difference over its standard error), for the
same design and alpha; the smallest is marked. With --estimate and --se, the
simultaneous confidence intervals estimate -+ value * se of each method.
The decisions (--adjusted, or --t) give each comparison, in the order given,
its t, its p-value from Student's t with the error df, and per method its
adjusted p-value over all the design's comparisons and its verdict at alpha.
Fewer values than comparisons: the stepwise methods count the others as
p-values of 1, exact when theirs are above every p-value given.
Exit status: 0 answered; 1 the answer could not be written;
2 the command line was not understood.)";

// One row per option and command group with its own help; a command's
// options come in the order of its rows.
const OptionRow kRows[] = {
    {"statistic", &OptionTexts::statistic, nullptr, bit(Command::kTable) | bit(Command::kObserved), "STATISTIC",
     "z, t, f, r or chi2 (chisq); letters in any case", false, statistic_words},
    {"--observed", &OptionTexts::observed, nullptr, bit(Command::kObserved), "LIST",
     "the observed values, blanks or commas between them, or - for standard input"},
    {"-a,--alpha", &OptionTexts::alpha, nullptr, bit(Command::kTable), "LIST",
     "experimentwise error rates, from 1e-100, below 1 (default 0.05)"},
    {"-m,--comparisons", &OptionTexts::comparisons, nullptr, bit(Command::kTable), "LIST",
     "numbers of comparisons, e.g. 2-10,15,20 (default 1)"},
    {"-d,--df", &OptionTexts::df, nullptr, bit(Command::kTable), "LIST",
     "df of t, r and chi2, 0.001 to 1e10, e.g. 1-30,40,60,120,inf (inf: t only)"},
    {"--df1", &OptionTexts::df1, nullptr, bit(Command::kTable), "LIST",
     "numerator degrees of freedom of F"},
    {"--df2", &OptionTexts::df2, nullptr, bit(Command::kTable), "LIST",
     "denominator degrees of freedom of F (inf taken)"},
    {"-d,--df", &OptionTexts::df, nullptr, bit(Command::kObserved), "N",
     "df of t (inf taken), r (n - 2 for n pairs) and chi2"},
    {"--df1", &OptionTexts::df1, nullptr, bit(Command::kObserved), "N",
     "numerator degrees of freedom of F"},
    {"--df2", &OptionTexts::df2, nullptr, bit(Command::kObserved), "N",
     "denominator degrees of freedom of F (inf taken)"},
    {"--df-column", &OptionTexts::df_column, nullptr, bit(Command::kObserved), "NAME",
     "each row's df from this column of the table"},
    {"--df1-column", &OptionTexts::df1_column, nullptr, bit(Command::kObserved), "NAME",
     "each row's numerator df of F from this column"},
    {"--df2-column", &OptionTexts::df2_column, nullptr, bit(Command::kObserved), "NAME",
     "each row's denominator df of F from this column"},
    {"--tails", &OptionTexts::tails, nullptr, bit(Command::kTable), "N",
     "1 or 2 for z, t and r (default 2); F and chi2: 1, the upper tail", false, tails_words},
    {"--tails", &OptionTexts::tails, nullptr, bit(Command::kObserved), "N",
     "1 (upper tail) or 2 for z, t and r (default 2); F and chi2: the upper tail", false, tails_words},
    {"--method", &OptionTexts::method, nullptr, bit(Command::kTable), "NAME",
     "bonferroni (alpha/m, the default), sidak or šidák, or holm (the ladder)", false, rate_method_words},
    {"--classic", nullptr, &OptionTexts::classic, bit(Command::kTable), nullptr,
     "the classic program's values, from the page's own searches"},
    {"--compare", nullptr, &OptionTexts::compare, bit(Command::kTable), nullptr,
     "exact and classic values, their relative difference (not with --classic)"},
    {"-f,--format", &OptionTexts::format, nullptr, bit(Command::kTable), "FORM",
     "text (default), csv, json or markdown (md)", false, form_words},
    {"--digits", &OptionTexts::digits, nullptr, bit(Command::kTable), "N",
     "decimals of text and markdown (default 4, as the page)"},
    {"--threads", &OptionTexts::threads, nullptr, bit(Command::kTable), "N",
     "threads for the cells, 1 to 256 (default one per core); the same answer for any N"},
    {"--printer", &OptionTexts::printer, nullptr, bit(Command::kTable), "DEST",
     "the page's option, taken alone: bonferroni --printer DEST", true},
    {"--method", &OptionTexts::method, nullptr, bit(Command::kObserved) | bit(Command::kAdjust), "LIST",
     "bonferroni (default), sidak, holm, holm-sidak, hochberg, hommel, bh (fdr), by, or all of these; "
     "qvalue (Storey), bky (two-stage adaptive BH); e.g. holm,bh"},
    {"--pi0", &OptionTexts::pi0, nullptr, bit(Command::kObserved) | bit(Command::kAdjust), "HOW",
     "qvalue's estimate of the share of true nulls: smoother (default), bootstrap, or a lambda in [0, 1)", false,
     pi0_words},
    {"-a,--alpha", &OptionTexts::alpha, nullptr, bit(Command::kObserved) | bit(Command::kAdjust), "A",
     "the rate each method controls, from 1e-100, below 1 (default 0.05)"},
    {"--n", &OptionTexts::n, nullptr, bit(Command::kObserved) | bit(Command::kAdjust), "N",
     "the number of tests, when only some of their p-values are given (at least their count)"},
    {"--sort", nullptr, &OptionTexts::sort, bit(Command::kObserved) | bit(Command::kAdjust), nullptr,
     "rows by p-value, smallest first (default: the input's order)"},
    {"--threshold", &OptionTexts::threshold, nullptr, bit(Command::kAdjust), "T",
     "a stream of any length: keep only the p-values at or below T (exact there), with --n the whole count"},
    {"--rejected", nullptr, &OptionTexts::rejected, bit(Command::kObserved) | bit(Command::kAdjust), nullptr,
     "only the rows some method rejects (in the input's order, or by p-value with --sort)"},
    {"--input", &OptionTexts::input, nullptr, bit(Command::kObserved) | bit(Command::kAdjust), "FILE",
     "read the values from FILE (- for standard input)"},
    {"--max-line", &OptionTexts::max_line, nullptr, bit(Command::kObserved) | bit(Command::kAdjust), "SIZE",
     "the longest input line taken, as sort -S writes sizes: bytes, or K, M, G, T (default 64M)"},
    {"--column", &OptionTexts::column, nullptr, bit(Command::kObserved) | bit(Command::kAdjust), "NAME",
     "the input is a CSV table (TSV when its header has tabs) with a header row: the values' "
     "column, by name or 1-based number"},
    {"--label", &OptionTexts::label, nullptr, bit(Command::kObserved) | bit(Command::kAdjust), "NAME",
     "the table's column that names each row in text, Markdown and JSON"},
    {"--no-header", nullptr, &OptionTexts::no_header, bit(Command::kObserved) | bit(Command::kAdjust), nullptr,
     "the table has no header row: its first line is values, its columns are named 1, 2, ..."},
    {"--missing", &OptionTexts::missing, nullptr, bit(Command::kObserved) | bit(Command::kAdjust), "LIST",
     "the input's own tokens of a missing value, beside empty, NA and NaN; e.g. .,-,N/A,null"},
    {"--separator", &OptionTexts::separator, nullptr, bit(Command::kObserved) | bit(Command::kAdjust), "CHAR",
     "the table's field separator: , ; or tab (default: a tab when the header has one, else a comma)", false,
     separator_words},
    {"--by", &OptionTexts::by, nullptr, bit(Command::kObserved) | bit(Command::kAdjust), "LIST",
     "the table's columns whose values name each row's family: each family adjusted apart, with its own count"},
    {"--n-column", &OptionTexts::n_column, nullptr, bit(Command::kObserved) | bit(Command::kAdjust), "NAME",
     "with --by, each family's number of tests from this column (the same in each of its rows)"},
    {"--p-scale", &OptionTexts::p_scale, nullptr, bit(Command::kAdjust), "SCALE",
     "the p-values are given as neglog10 (-log10 p) or ln (natural log): any depth, 1e-100000 too", false,
     p_scale_words},
    {"--out-scale", &OptionTexts::out_scale, nullptr, bit(Command::kObserved) | bit(Command::kAdjust), "SCALE",
     "neglog10: write -log10 of each p-value and adjusted value", false, out_scale_words},
    {"-f,--format", &OptionTexts::format, nullptr, bit(Command::kObserved) | bit(Command::kAdjust), "FORM",
     "text (default), csv (a table's columns unchanged, the new ones after), json or markdown", false,
     form_words},
    {"--digits", &OptionTexts::digits, nullptr, bit(Command::kObserved), "N",
     "decimals of the critical values in text and markdown (default 4)"},
    {"statistic", &OptionTexts::statistic, nullptr, bit(Command::kPower), "STATISTIC",
     "the test planned: t, z, f, chi2 (chisq) or r; letters in any case", false, statistic_words},
    {"--d", &OptionTexts::d, nullptr, bit(Command::kPower), "LIST", "Cohen's d of t and z, above 0, e.g. 0.2,0.5,0.8"},
    {"--design", &OptionTexts::design, nullptr, bit(Command::kPower), "NAME",
     "t's design: two-sample (default), one-sample or paired", false, design_words},
    {"--ratio", &OptionTexts::ratio, nullptr, bit(Command::kPower), "R",
     "n2 / n1 of the two-sample t, above 0 (default 1; n2 is ratio n rounded up)"},
    {"--groups", &OptionTexts::groups, nullptr, bit(Command::kPower), "K",
     "groups of the one-way ANOVA (f with --f), 2 to 10000"},
    {"--f", &OptionTexts::f, nullptr, bit(Command::kPower), "LIST", "Cohen's f of the one-way ANOVA, above 0"},
    {"--df1", &OptionTexts::df1, nullptr, bit(Command::kPower), "U",
     "numerator df of the general F test (f with --f2), 1 to 10000; its v is n - U - 1"},
    {"--f2", &OptionTexts::f2, nullptr, bit(Command::kPower), "LIST", "Cohen's f2 of the general F test, above 0"},
    {"--w", &OptionTexts::w, nullptr, bit(Command::kPower), "LIST", "Cohen's w of chi2, above 0"},
    {"--df", &OptionTexts::df, nullptr, bit(Command::kPower), "DF", "chi2's degrees of freedom, 1 to 10000"},
    {"--rho", &OptionTexts::rho, nullptr, bit(Command::kPower), "LIST",
     "the population correlation of r, above 0 and below 1"},
    {"--n", &OptionTexts::n, nullptr, bit(Command::kPower), "LIST",
     "sample sizes, whole: per group for the two-sample t and the ANOVA, the total otherwise"},
    {"--power", &OptionTexts::power, nullptr, bit(Command::kPower), "LIST",
     "the power to reach, above 0 and below 1, e.g. 0.8,0.9"},
    {"--tails", &OptionTexts::tails, nullptr, bit(Command::kPower), "N", "1 or 2 for t, z and r (default 2)", false,
     tails_words},
    {"-m,--comparisons", &OptionTexts::comparisons, nullptr, bit(Command::kPower), "LIST",
     "numbers of comparisons M, the table's columns, e.g. 1-5,10 (default 1)"},
    {"--method", &OptionTexts::method, nullptr, bit(Command::kPower), "NAME",
     "bonferroni (alpha / M, the default), sidak, or holm (its first step's level, alpha / M)", false,
     rate_method_words},
    {"-a,--alpha", &OptionTexts::alpha, nullptr, bit(Command::kPower), "A",
     "the experimentwise error rate, from 1e-100, below 1 (default 0.05)"},
    {"--goal", &OptionTexts::goal, nullptr, bit(Command::kPower), "NAME",
     "the power --power asks for: marginal (one comparison's, the default), disjunctive (at least one of M) or "
     "conjunctive (all M)", false, goal_words},
    {"--format", &OptionTexts::format, nullptr, bit(Command::kPower), "FORM",
     "text (default), csv, json or markdown (md)", false, form_words},
    {"--digits", &OptionTexts::digits, nullptr, bit(Command::kPower), "N",
     "decimals of the powers and effects in text and markdown (default 4)"},
    {"-k,--groups", &OptionTexts::groups, nullptr, bit(Command::kTukey) | bit(Command::kPairwise), "LIST",
     "numbers of means K, 2 to 100, e.g. 3-10"},
    {"-k,--groups", &OptionTexts::groups, nullptr, bit(Command::kDunnett), "LIST",
     "numbers of groups K, the control among them, 2 to 100 (default: the count of --sizes)"},
    {"-d,--df", &OptionTexts::df, nullptr, bit(Command::kTukey) | bit(Command::kDunnett) | bit(Command::kPairwise),
     "LIST", "error degrees of freedom, 1 to 1e10, or inf, e.g. 5-30,60,120,inf"},
    {"-a,--alpha", &OptionTexts::alpha, nullptr, bit(Command::kTukey) | bit(Command::kDunnett), "LIST",
     "familywise error rates, 1e-10 to 0.5 (default 0.05)"},
    {"-a,--alpha", &OptionTexts::alpha, nullptr, bit(Command::kPairwise), "LIST",
     "familywise error rates, 1e-10 to 0.5 (default 0.05); of the decisions, the one level of their verdicts"},
    {"--observed", &OptionTexts::observed, nullptr, bit(Command::kTukey), "LIST",
     "observed studentized ranges q (0 or more): their upper-tail p-values"},
    {"--observed", &OptionTexts::observed, nullptr, bit(Command::kDunnett), "LIST",
     "observed t values of the comparisons with the control: their adjusted p-values"},
    {"--tails", &OptionTexts::tails, nullptr, bit(Command::kDunnett), "N",
     "2 (default), or 1: one-sided, the treatments above the control", false, tails_words},
    {"--sizes", &OptionTexts::sizes, nullptr, bit(Command::kDunnett), "LIST",
     "the group sizes n0,n1,..., the control's first (default: equal sizes)"},
    {"--control", nullptr, &OptionTexts::control, bit(Command::kPairwise), nullptr,
     "many to one: the K - 1 comparisons with a control (default: all pairs)"},
    {"--sizes", &OptionTexts::sizes, nullptr, bit(Command::kPairwise), "LIST",
     "with --control: the group sizes n0,n1,..., the control's first (K is their count), for Dunnett's (default: "
     "equal sizes)"},
    {"--estimate", &OptionTexts::estimate, nullptr, bit(Command::kPairwise), "LIST",
     "differences of means: their simultaneous confidence intervals (one design)"},
    {"--se", &OptionTexts::se, nullptr, bit(Command::kPairwise), "LIST",
     "the standard errors of the differences, one each or one for all"},
    {"--adjusted", nullptr, &OptionTexts::adjusted, bit(Command::kPairwise), nullptr,
     "decisions in place of the intervals: each difference's t, p-value, adjusted p-values and verdicts"},
    {"--t", &OptionTexts::t_values, nullptr, bit(Command::kPairwise), "LIST",
     "the comparisons' t values (difference / se), in place of --estimate and --se: their decisions"},
    {"--method", &OptionTexts::method, nullptr, bit(Command::kPairwise), "LIST",
     "the decisions' methods: tukey (dunnett with --control), bonferroni, sidak, holm, holm-sidak, hochberg, "
     "hommel, bh (fdr), by, or all of these (the default)"},
    {"--tails", &OptionTexts::tails, nullptr, bit(Command::kPairwise), "N",
     "the decisions' p-values: 2 (default), or with --control 1, the treatments above the control", false,
     tails_words},
    {"-f,--format", &OptionTexts::format, nullptr,
     bit(Command::kTukey) | bit(Command::kDunnett) | bit(Command::kPairwise), "FORM",
     "text (default), csv, json or markdown (md)", false, form_words},
    {"--digits", &OptionTexts::digits, nullptr,
     bit(Command::kTukey) | bit(Command::kDunnett) | bit(Command::kPairwise), "N",
     "decimals of text and markdown (default 4)"},
};

// What a command says of itself, apart from its options. The views do not own their text; they
// point at string literals and the constants above, which last as long as the program.
struct CommandText {
  Command command;
  std::string_view word;         // the first word of its line; empty for a statistic's
  std::string_view description;  // the first line of its --help
  std::string_view app_name;     // the usage line's name
  std::string_view examples;     // the end of its --help
  // How a refusal names it; "%" stands for the statistic's name.
  std::string_view named;
  // Stands last and has a default so that a row may leave it out; only adjust, whose operands are
  // p-values, fills it.
  std::string_view operands = {};  // what its operands are, for the completion; empty for none
};
// Every Command passed to text_of needs a row here. The order matters twice: first_word_commands
// lists the commands from the top, and commands_text names them from the bottom, so the two rows
// of the statistics must stay first for a refusal to name them last.
constexpr CommandText kCommands[] = {
    {Command::kTable, "", "Bonferroni-adjusted critical values of z, t, F, r and chi-squared.", "bonferroni",
     kTableExamples, "a table (bonferroni %)"},
    {Command::kObserved, "", "The p-values of observed statistics, adjusted, with critical values and verdicts.",
     "bonferroni", kObservedExamples, "observations (bonferroni % --observed)"},
    {Command::kAdjust, "adjust",
     "Adjusted p-values and verdicts for many tests at once: bonferroni adjust [OPTIONS] [P ...], the p-values P as "
     "operands (blanks or commas between them), on standard input (no operand, or -), or in --input FILE.",
     "bonferroni adjust", kAdjustExamples, "bonferroni adjust", "p-value"},
    {Command::kPower, "power",
     "Power and sample size at the corrected level: bonferroni power STATISTIC [OPTIONS], the power of M "
     "comparisons, the smallest n that reaches a power, or the smallest effect n finds.",
     "bonferroni power", kPowerExamples, "bonferroni power"},
    {Command::kTukey, "tukey",
     "Tukey's critical values: the upper alpha point q of the studentized range of K means with df degrees of "
     "freedom, or the upper-tail p-values of observed q.",
     "bonferroni tukey", kTukeyExamples, "bonferroni tukey"},
    {Command::kDunnett, "dunnett",
     "Dunnett's critical values for K - 1 treatments against a control, two- or one-sided, equal or unequal sizes, "
     "or the adjusted p-values of observed t.",
     "bonferroni dunnett", kDunnettExamples, "bonferroni dunnett"},
    {Command::kPairwise, "pairwise",
     "Bonferroni, Sidak, Tukey, Dunnett and Scheffe side by side on the t scale for one design, the smallest "
     "marked, with the error rate each controls; or the comparisons' adjusted p-values and verdicts, by Tukey or "
     "Dunnett and the eight methods of bonferroni adjust.",
     "bonferroni pairwise", kPairwiseExamples, "bonferroni pairwise"},
};

// Finds the row by a linear search and dereferences the result without a test for the end, so a
// new Command value must get its row in kCommands before anything asks for its text. The reference
// stays valid for the whole run.
const CommandText& text_of(Command command) {
  return *std::find_if(std::begin(kCommands), std::end(kCommands),
                       [command](const CommandText& text) { return text.command == command; });
}

// "-a,--alpha" -> "--alpha"; "statistic" -> "".
std::string_view long_name(const OptionRow& row) {
  // Everything from the first "--" to the end is taken, so a row must write its long name last and
  // have only one: in "-d,--df" the dashes are found at 3, which leaves "--df". The view points
  // into the row's own names and needs no copy while it is used.
  const std::string_view names(row.names);
  const std::size_t at = names.find("--");
  return at == std::string_view::npos ? std::string_view() : names.substr(at);
}

// Whether `given` ("-m", "--n=3") names the option of `row`.
bool names_row(const OptionRow& row, std::string_view given) {
  // An operand such as "statistic" has no dashes and is turned away here, so a word typed as a
  // value cannot be mistaken for the row of that name.
  if (!given.starts_with("-")) return false;
  // Drops an attached value: in "--n=3" the sign is at 3, which leaves "--n". Without a sign, find
  // gives npos and substr keeps the whole word.
  given = given.substr(0, given.find('='));
  std::string_view names(row.names);
  // Compares one name at a time and as a whole, so "--df" does not match "--df1" or "--df-column".
  // For "-a,--alpha" the first turn compares "-a", then drops three characters; the second finds
  // no comma, compares "--alpha" and stops.
  while (!names.empty()) {
    const std::size_t comma = names.find(',');
    if (names.substr(0, comma) == given) return true;
    if (comma == std::string_view::npos) break;
    names.remove_prefix(comma + 1);
  }
  return false;
}

// Binds one row to its field of `texts` through the pointer to member. CLI11 keeps a reference to
// that field and writes to it during the parse, so `texts` must outlive the parse and stay at its
// address.
void add_row(CLI::App& app, GivenOptions& given, OptionTexts& texts, const OptionRow& row) {
  // A row sets either flag or text, and the other is null; a row with neither would dereference a
  // null pointer to member in the second branch. Flags do not go into `given`, since parse_checked
  // looks there for values given empty and a flag has no value.
  if (row.flag != nullptr) {
    app.add_flag(row.names, texts.*row.flag, row.help);
  } else {
    add_given_option(app, given, row.names, texts.*row.text, row.type, row.help);
  }
}

}  // namespace

// Empty for the table and for observations, whose lines begin with a statistic and not with a word
// of their own.
std::string_view command_word(Command command) { return text_of(command).word; }

// Adjust, power, tukey, dunnett and pairwise, in the order of kCommands; the two commands without
// a word are left out.
std::vector<Command> first_word_commands() {
  std::vector<Command> commands;
  for (const CommandText& text : kCommands) {
    if (!text.word.empty()) commands.push_back(text.command);
  }
  return commands;
}

// Empty unless the command's row names its operands, which today means "p-value" for adjust.
std::string_view operands_name(Command command) { return text_of(command).operands; }

// Takes an option as typed, short or long and with or without "=value", or a row's names in full,
// which is how the operand "statistic" is asked for. An empty result means either that the command
// has no such option or that its values are not a fixed set; the caller cannot tell the two apart.
std::vector<std::string> value_words(Command command, std::string_view name) {
  for (const OptionRow& row : kRows) {
    // The command's bit is part of the test because the same name can have rows with different
    // words: --method lists the single methods for the table but nothing for adjust.
    if ((row.commands & bit(command)) == 0 || (!names_row(row, name) && name != row.names)) continue;
    // The command has at most one row for a name, so the first match settles the answer even when
    // it has no words.
    return row.words == nullptr ? std::vector<std::string>() : row.words();
  }
  return {};
}

// The options added below write into `texts`, and `given` holds the addresses of those same
// fields. A CommandOptions must therefore stay where it was built: a copy's pointers would still
// lead to the fields of the first object.
CommandOptions::CommandOptions(Command command)
    : app{std::string(text_of(command).description), std::string(text_of(command).app_name)} {
  app.footer(std::string(text_of(command).examples));
  // CLI11 answers this flag by throwing CallForVersion, which parse_checked catches to return its
  // own version line.
  app.set_version_flag("-V,--version", std::string("bonferroni ") + BONFERRONI_VERSION);
  // Words CLI11 does not know are then left among the app's remaining arguments and do not end the
  // parse with an error. refuse_option_not_taken can word a refusal that names the command such an
  // option belongs to, which CLI11's own message could not.
  app.allow_extras();
  // Each option is taken once (given twice, it is refused), so "last" only
  // picks the one value there is.
  for (const OptionRow& row : kRows) {
    // Rows are added in array order, which becomes the order of the options in --help. CLI11
    // throws when a name is added twice, so two rows that share a name must have no command in
    // common.
    if ((row.commands & bit(command)) != 0) add_row(app, given, texts, row);
  }
}

// Gives the long names in row order for the "accepted:" part of a refusal, as "--alpha,
// --comparisons, ..., --help, --version".
std::string accepted_options(Command command) {
  std::string names;
  for (const OptionRow& row : kRows) {
    // Leaves out what cannot be combined with the command's other options, such as --printer, and
    // operands, which have no long name.
    if ((row.commands & bit(command)) == 0 || row.alone || long_name(row).empty()) continue;
    names += std::string(long_name(row)) + ", ";
  }
  // Each name above brought its own ", ", so the two flags that have no row close the list without
  // a stray comma, even if no row matched.
  return names + "--help, --version";
}

// Joins the masks of all matching rows and must not stop at the first, because one option's
// commands can be spread over several: "-m" has a row for the table and another for power, and the
// result holds both bits. Zero means that no command has the option.
unsigned commands_taking(std::string_view given) {
  unsigned commands = 0;
  for (const OptionRow& row : kRows) {
    if (names_row(row, given)) commands |= row.commands;
  }
  return commands;
}

// Of the options given, finds the first in row order that belongs to `command` and not to the
// other of the two statistic commands, a sign of which of them the line means. It reads counts, so
// the app must have been parsed. For a command outside that pair the result is always empty, as
// its bit is not in the mask.
std::string first_given_only_of(const CommandOptions& options, Command command) {
  constexpr unsigned kStatistic = bit(Command::kTable) | bit(Command::kObserved);
  for (const OptionRow& row : kRows) {
    const std::string_view name = long_name(row);
    if (name.empty() || (row.commands & bit(command)) == 0) continue;
    // The mask hides the other commands, so --observed still counts as the observations' own
    // although tukey and dunnett take it too. --alpha has both statistic bits and is passed over;
    // --comparisons has only the table's.
    if ((commands_taking(name) & kStatistic) != bit(command)) continue;
    // The app may have been built for another command and lack this option; the form that does not
    // throw gives null for it.
    const CLI::Option* option = options.app.get_option_no_throw(std::string(name));
    // The long name is returned even when the short one was typed: "-m 5" gives "--comparisons".
    if (option != nullptr && option->count() > 0) return std::string(name);
  }
  return "";
}

// Words a mask of commands for a sentence. With the bits of power and the table and the statistic
// "t" it gives "bonferroni power and a table (bonferroni t)"; an empty statistic puts all five
// names in its place, and an empty mask gives an empty text.
std::string commands_text(unsigned commands, std::string_view statistic) {
  const std::string line = statistic.empty() ? "z, t, f, r or chi2" : std::string(statistic);
  std::vector<std::string> parts;
  // The commands with a word of their own first, the statistic's after.
  for (auto entry = std::rbegin(kCommands); entry != std::rend(kCommands); ++entry) {
    if ((commands & bit(entry->command)) == 0) continue;
    std::string named(entry->named);
    // Only the statistics' two rows hold a "%", one each, so one replacement is enough and the
    // other names pass unchanged.
    if (const std::size_t at = named.find('%'); at != std::string::npos) named.replace(at, 1, line);
    parts.push_back(std::move(named));
  }
  std::string text;
  // The test for the first part comes before the one for the last, so a single part gets no " and
  // " before it. Three parts read "A, B and C".
  for (std::size_t i = 0; i < parts.size(); ++i) text += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
  return text;
}

// Tells whether a statistic's line uses an option that observations take and the table does not.
// It does a trial parse and reports no errors: a faulty line still gets an answer here, and its
// refusal is left to the real parse.
bool asks_for_observations(const std::vector<std::string>& args) {
  // Every option of a statistic's line, read without checks: only which are given matters.
  CLI::App app;
  // Called without a name, this removes the help flag CLI11 adds by itself. Otherwise --help would
  // throw and end the parse before the options after it were counted, and the wrong command's help
  // might be shown.
  app.set_help_flag();
  app.allow_extras();
  // Nobody reads these values, but the options write into them during the parse, so they have to
  // live as long as the app is used.
  OptionTexts texts;
  GivenOptions given;
  std::vector<std::string> added;
  constexpr unsigned kStatistic = bit(Command::kTable) | bit(Command::kObserved);
  for (const OptionRow& row : kRows) {
    if ((row.commands & kStatistic) == 0) continue;
    const std::string name(long_name(row).empty() ? row.names : long_name(row));
    // The table and observations each have a row for --df, --tails, --method and others, and
    // adding a name twice makes CLI11 throw. The first row can stand for both, as they bind the
    // same field and differ only in help, type label and words.
    if (std::find(added.begin(), added.end(), name) != added.end()) continue;
    added.push_back(name);
    add_row(app, given, texts, row);
  }
  // True for --observed and --input, false for --df, which both commands take. The operand
  // "statistic" gets an empty mask from commands_taking and is false as well.
  auto observed_only = [](std::string_view name) {
    return (commands_taking(name) & kStatistic) == bit(Command::kObserved);
  };
  std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 reads from the back
  try {
    // ArgumentMismatch is itself a ParseError, so its handler has to come first or it would never
    // run. Other parse errors are dropped on purpose, and the count below goes on with what was
    // read.
    app.parse(reversed);
  } catch (const CLI::ArgumentMismatch& error) {
    // The option that lacks its value ("--observed: 1 required LIST missing") still says which command it is of.
    const std::string text = error.what();
    // The text before the colon is the option's name, so "--observed" at the end of a line with no
    // value still chooses observations, and the complaint about the missing value then comes from
    // that command.
    if (observed_only(text.substr(0, text.find(':')))) return true;
  } catch (const CLI::ParseError&) {
  }
  // Reached after a failed parse too, where the options read before the error keep their counts:
  // in "t --observed 2 --df" the error names --df, which decides nothing, but --observed has a
  // count of 1 and the answer is true.
  return std::any_of(added.begin(), added.end(), [&](const std::string& name) {
    return observed_only(name) && app.get_option(name)->count() > 0;
  });
}

// Always throws, with one of two messages. Call it only for an option `command` does not take, or
// the first message would name the command as both taker and refuser, and with a command that has
// a word of its own, as the sentence is built from that word.
void refuse_option_not_taken(const CLI::App& app, const std::string& given, Command command) {
  // A known option of another command is told where it belongs: "--threads" given to power is said
  // to belong to a table. This comes before the search for a near name, which would treat a
  // correctly spelled option as a slip.
  if (const unsigned takers = commands_taking(given); takers != 0) {
    throw UsageError(quoted_given(given) + " belongs to " + commands_text(takers, "") + ", not to bonferroni " +
                     std::string(command_word(command)) + "; accepted: " + accepted_options(command));
  }
  // No command has this name, so the hint is sought among this app's own options: "--comparison"
  // begins "--comparisons" and gets " (did you mean --comparisons?)". With nothing near, the hint
  // is empty and the sentence closes up around it.
  throw UsageError(quoted_given(given) + " is not an option" + nearest_options(app, given) + "; accepted: " +
                   accepted_options(command));
}

}  // namespace bonferroni::cli
