/*
 * Turns the arguments after "power" into a PlanningRequest, or into the text that answers a help
 * or version request. The parser first collects option texts and settles the statistic. It then
 * reads the design, works out from --n and --power what is being asked, and reads effects, sizes,
 * powers and the remaining settings. That order matters: the effect option depends on both the
 * design and the question, and the smallest n allowed depends on the design. Values pass through
 * list rules with range checks or through name tables, and a refusal leaves by exception, so a
 * caller never gets a half-filled request.
 */
#include "planning/planning_options.hpp"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "command/limits.hpp"
#include "command/names.hpp"
#include "command/number_list.hpp"
#include "command/option_checks.hpp"
#include "command/option_table.hpp"
#include "command/statistics.hpp"
#include "command/usage_error.hpp"

namespace bonferroni::cli {
namespace {

using power::Goal;
using power::Method;
using power::TDesign;
using power::Test;

// The largest n searched or taken, and the largest groups and df: past them
// the tails are not measured.
constexpr double kLargestDesignDf = 10000;
// Bounds --d, --f, --f2 and --w alike; --rho has its own range, since a correlation stays below 1.
constexpr double kLargestEffect = 1e6;

// This check and those below are written as comparisons that must hold, so a NaN fails each of
// them and is refused.
bool effect_valid(double value) { return value > 0 && value <= kLargestEffect; }
bool correlation_valid(double value) { return value > 0 && value < 1; }
bool power_valid(double value) { return value > 0 && value < 1; }
// Only the outer range: the design may need more than 1, which the parser checks once the design
// is known.
bool size_valid(double value) { return value >= 1 && value <= power::kLargestN; }
bool ratio_valid(double value) { return value > 0 && value <= 1000; }
bool design_df_valid(double value) { return value >= 1 && value <= kLargestDesignDf; }
bool groups_valid(double value) { return value >= 2 && value <= kLargestDesignDf; }
bool tails_valid(double value) { return value == 1 || value == 2; }

std::vector<double> list_of(const std::string& text, const ListRule& rule) { return parse_number_list(text, rule); }

// Reads the text as a list and insists on one entry, so "0.5,0.6" is refused with the same wording
// of what is accepted as a bad number.
double one_of(const std::string& text, const ListRule& rule) {
  const std::vector<double> values = parse_number_list(text, rule);
  if (values.size() != 1) refuse_option_value(rule.option, text, "one value; " + std::string(rule.accepted));
  return values.front();
}

// A name among `names`, letters in any case; refused with `accepted` otherwise.
template <typename Entry, std::size_t N>
auto named(std::string_view option, const std::string& text, const Entry (&names)[N], std::string_view accepted) {
  for (const auto& [name, value] : names) {
    if (same_name(text, name)) return value;
  }
  // Reached only when no name matched; it has to throw, because there is no value to return here.
  refuse_option_value(option, text, accepted);
}

constexpr std::pair<std::string_view, TDesign> kDesigns[] = {
    {kDesignWords[0], TDesign::kTwoSample}, {kDesignWords[1], TDesign::kOneSample}, {kDesignWords[2], TDesign::kPaired}};
// Two spellings lead to kSidak, so the table cannot serve to turn a method back into its name;
// method_name does that.
constexpr std::pair<std::string_view, Method> kMethods[] = {
    {"bonferroni", Method::kBonferroni}, {"sidak", Method::kSidak}, {"šidák", Method::kSidak}, {"holm", Method::kHolm}};
constexpr std::pair<std::string_view, Goal> kGoals[] = {
    {kGoalWords[0], Goal::kMarginal}, {kGoalWords[1], Goal::kDisjunctive}, {kGoalWords[2], Goal::kConjunctive}};

// Gives one spelling for each method whatever was typed. A method not tested for here comes out as
// "bonferroni", so a new one needs its own branch.
std::string_view method_name(Method method) {
  return method == Method::kSidak ? "sidak" : method == Method::kHolm ? "holm" : "bonferroni";
}
std::string_view goal_name(Goal goal) {
  return goal == Goal::kDisjunctive ? "disjunctive" : goal == Goal::kConjunctive ? "conjunctive" : "marginal";
}

// An option that the statistic or its design has no use for.
void refuse_unused(std::string_view option, const std::string& given, std::string_view statistic,
                   std::string_view accepted) {
  // An option that was not given passes silently, which lets callers list every unsuitable option
  // without testing each text first.
  if (given.empty()) return;
  throw UsageError(std::string(option) + ": " + quoted_given(given) + " is not taken for power " +
                   std::string(statistic) + "; accepted: " + std::string(accepted));
}

// Fills the plan's design and its display name. Options of other statistics are refused first, so
// the later parts can take a non-empty text as belonging to this statistic.
void read_design(PlanningRequest& request, const OptionTexts& texts) {
  power::Design& design = request.plan.design;
  const std::string_view stat = request.statistic;
  const bool t = stat == "t";
  const bool z = stat == "z";
  const bool f = stat == "f";
  const bool chi = stat == "chi2";
  const bool r = stat == "r";
  // Anything that is not t, z, f or chi2 becomes the correlation test, so the statistic must
  // already be a known name.
  design.test = t ? Test::kT : z ? Test::kZ : f ? Test::kF : chi ? Test::kChiSquare : Test::kR;
  if (!t) refuse_unused("--design", texts.design, stat, "--design for t");
  if (!t) refuse_unused("--ratio", texts.ratio, stat, "--ratio for the two-sample t");
  // t and z share --d; for the others the refusal points to the effect option that the statistic
  // does take.
  if (!t && !z) refuse_unused("--d", texts.d, stat, f ? "--f with --groups, or --f2 with --df1" : chi ? "--w" : "--rho");
  if (!f) refuse_unused("--groups", texts.groups, stat, "--groups for f");
  if (!f) refuse_unused("--f", texts.f, stat, "--f for f");
  if (!f) refuse_unused("--df1", texts.df1, stat, "--df1 for f");
  if (!f) refuse_unused("--f2", texts.f2, stat, "--f2 for f");
  if (!chi) refuse_unused("--w", texts.w, stat, "--w for chi2");
  if (!chi) refuse_unused("--df", texts.df, stat, "--df for chi2");
  if (!r) refuse_unused("--rho", texts.rho, stat, "--rho for r");
  if (f || chi) refuse_unused("--tails", texts.tails, stat, "no --tails: F and chi2 take the upper tail");
  // The name stays empty for f, because it depends on whether --groups or --df1 is given below.
  request.design_name = t ? "two-sample" : z ? "one sample with known sigma" : chi ? "chi-squared" : r ? "correlation" : "";
  if (t && !texts.design.empty()) {
    design.t_design = named("--design", texts.design, kDesigns, "two-sample, one-sample or paired");
    request.design_name = design.t_design == TDesign::kTwoSample   ? "two-sample"
                          : design.t_design == TDesign::kOneSample ? "one-sample"
                                                                   : "paired";
  }
  // Only t can get here with a ratio, and --design has been read by now, so one-sample and paired
  // designs can be told apart and refused.
  if (!texts.ratio.empty()) {
    if (design.t_design != TDesign::kTwoSample) {
      refuse_unused("--ratio", texts.ratio, "t --design " + std::string(request.design_name), "--ratio for the two-sample t");
    }
    design.ratio = one_of(texts.ratio, {"--ratio", "a ratio n2 / n1 above 0, up to 1000, such as 2", ratio_valid,
                                        false, false});
  }
  if (f) {
    // Together with the next check this leaves exactly one of --groups and --df1, so the branch
    // after them needs no third case.
    if (!texts.groups.empty() && !texts.df1.empty()) {
      throw UsageError("--groups: " + quoted_given(texts.groups) + " is given beside --df1 " + quoted_given(texts.df1) +
                       "; accepted: --groups K with --f (one-way ANOVA), or --df1 U with --f2 (the general F)");
    }
    if (texts.groups.empty() && texts.df1.empty()) {
      throw UsageError("power f needs its design; accepted: --groups K with --f (one-way ANOVA), or --df1 U with --f2 "
                       "(the general F test)");
    }
    if (!texts.groups.empty()) {
      // A groups value above 0 is also the mark by which read_effects chooses --f over --f2.
      design.groups = one_of(texts.groups, {"--groups", "a whole number of groups from 2 to 10000", groups_valid,
                                            false, false, true});
      refuse_unused("--f2", texts.f2, "f --groups", "--f");
      request.design_name = "one-way ANOVA";
    } else {
      design.df1 = one_of(texts.df1, {"--df1", "a whole numerator df from 1 to 10000", design_df_valid, false,
                                      false, true});
      refuse_unused("--f", texts.f, "f --df1", "--f2");
      request.design_name = "general F test";
    }
  }
  if (chi) {
    if (texts.df.empty()) throw UsageError("power chi2 needs its degrees of freedom; accepted: --df DF, 1 to 10000");
    // The chi-squared df goes into the same field as the numerator df of the general F test.
    design.df1 = one_of(texts.df, {"--df", "a whole df from 1 to 10000", design_df_valid, false, false, true});
  }
  if (!texts.tails.empty()) {
    // The cast loses nothing, since tails_valid lets through only 1 and 2.
    design.tails = static_cast<int>(one_of(texts.tails, {"--tails", "1 or 2", tails_valid, false, false, true}));
  }
  if (f || chi) design.tails = 1;
}

void read_effects(PlanningRequest& request, const OptionTexts& texts) {
  const std::string_view stat = request.statistic;
  const power::Design& design = request.plan.design;
  const std::string* text = &texts.d;
  std::string_view name = "d";
  if (stat == "f") {
    text = design.groups > 0 ? &texts.f : &texts.f2;
    name = design.groups > 0 ? "f" : "f2";
  } else if (stat == "chi2") {
    text = &texts.w;
    name = "w";
  } else if (stat == "r") {
    text = &texts.rho;
    name = "rho";
  }
  request.effect_name = name;
  const std::string option = "--" + std::string(name);
  // With both --n and --power the effect is the answer, so a given one is refused and the list
  // stays empty; planning_rows then counts one row for it.
  if (request.asked == Asked::kEffect) {
    if (!text->empty()) {
      throw UsageError(option + ": " + quoted_given(*text) +
                       " is given beside --n and --power, which ask for the smallest effect; accepted: two of " +
                       option + ", --n and --power");
    }
    return;
  }
  if (text->empty()) {
    throw UsageError("power " + std::string(stat) + " needs its effect size; accepted: " + option + " LIST" +
                     (request.asked == Asked::kPower ? " with --n" : " with --power"));
  }
  const ListRule rule = name == "rho" ? ListRule{"--rho", "correlations above 0 and below 1, such as 0.1,0.3,0.5",
                                                 correlation_valid, false, false}
                                      : ListRule{option, "effect sizes above 0, up to 1e6, such as 0.2,0.5,0.8",
                                                 effect_valid, false, false};
  request.effects = list_of(*text, rule);
}

}  // namespace

ParsedPlanning parse_planning_command_line(const std::vector<std::string>& args) {
  CommandOptions options(Command::kPower);
  CLI::App& app = options.app;
  const OptionTexts& texts = options.texts;
  if (auto shown = parse_checked(app, args, options.given)) return {std::nullopt, std::move(*shown)};
  // The first leftover argument ends the parse: one with a leading dash is reported as an option,
  // any other as a surplus argument.
  for (const std::string& extra : app.remaining()) {
    if (extra.starts_with("-")) refuse_option_not_taken(app, extra, Command::kPower);
    throw UsageError(quoted_given(extra) + " is one argument too many; accepted: one statistic and options");
  }
  if (texts.statistic.empty()) {
    throw UsageError("no statistic given to plan; accepted: power t, z, f, chi2 or r with its options");
  }
  const Statistic* statistic = find_statistic(texts.statistic);
  if (statistic == nullptr) refuse_option_value("statistic", texts.statistic, "t, z, f, chi2 (or chisq) or r");
  PlanningRequest request;
  // Takes the table's name rather than the typed text, because later code compares it with exact
  // strings such as "chi2".
  request.statistic = statistic->name;
  read_design(request, texts);
  const bool has_n = !texts.n.empty();
  const bool has_power = !texts.power.empty();
  if (!has_n && !has_power) {
    throw UsageError("power " + std::string(request.statistic) +
                     " asks nothing; accepted: --n (the power), --power (the smallest n) or both (the smallest "
                     "effect)");
  }
  // Whichever is missing is the answer: --n alone asks for the power, --power alone for the
  // smallest n, both for the smallest effect.
  request.asked = has_n && has_power ? Asked::kEffect : has_n ? Asked::kPower : Asked::kSampleSize;
  read_effects(request, texts);
  if (has_n) {
    const double smallest = power::smallest_n(request.plan.design);
    // The cast to long makes the bound print as a whole number; std::to_string on a double would
    // add six decimals.
    const std::string accepted =
        "whole sample sizes from " + std::to_string(static_cast<long>(smallest)) + " to 10000000" +
        (request.statistic == "t" && request.plan.design.t_design == TDesign::kTwoSample ? " per group" : "");
    request.sizes = list_of(texts.n, {"--n", accepted, size_valid, true, false, true});
    // One size below the design's minimum refuses the whole list, not just that entry.
    for (const double n : request.sizes) {
      if (n < smallest) refuse_option_value("--n", texts.n, accepted);
    }
  }
  if (has_power) {
    constexpr std::string_view kPowers = "powers above 0 and below 1, such as 0.8,0.9";
    // Looked for before the list is parsed, so that "80%" gets a hint about 0.8 instead of the
    // general refusal.
    if (texts.power.find('%') != std::string::npos) {
      refuse_option_value("--power", texts.power, std::string(kPowers) + " (80% is 0.8)");
    }
    request.powers = list_of(texts.power, {"--power", kPowers, power_valid, false, false, false});
  }
  // Without --comparisons the table still has one column, for a single comparison.
  request.comparisons = texts.comparisons.empty()
                            ? std::vector<double>{1}
                            : list_of(texts.comparisons, {"--comparisons", "whole numbers of comparisons from 1, e.g. 1-5,10",
                                                          count_valid, true, false, true});
  if (!texts.alpha.empty()) {
    request.plan.alpha = one_of(texts.alpha, {"--alpha", "a rate from 1e-100, below 1, such as 0.05", rate_valid,
                                              false, false, false, true});
  }
  if (!texts.method.empty()) {
    request.plan.method = named("--method", texts.method, kMethods, "bonferroni, sidak (or šidák) or holm");
  }
  // Set outside the condition so that the plan's default method is named too.
  request.method_name = method_name(request.plan.method);
  if (!texts.goal.empty()) {
    // The goal says which power has to reach the target, so it is refused when only --n is given.
    if (!has_power) refuse_unused("--goal", texts.goal, request.statistic, "--goal with --power");
    request.plan.goal = named("--goal", texts.goal, kGoals, "marginal, disjunctive or conjunctive");
  }
  request.goal_name = goal_name(request.plan.goal);
  request.form = form_option(texts.format);
  request.digits = digits_option(texts.digits);
  // Counted from the lists before any cell is worked out. Three effects, two powers and no --n
  // give 3 x 1 x 2 = 6 rows; with --comparisons 1,5,10 that makes 18 cells.
  const std::size_t rows = planning_rows(request);
  if (rows * request.comparisons.size() > kMaxCells) {
    throw UsageError("the table has " + std::to_string(rows * request.comparisons.size()) +
                     " cells; accepted: up to " + std::to_string(kMaxCells));
  }
  return {request, ""};
}

}  // namespace bonferroni::cli
