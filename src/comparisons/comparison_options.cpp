/*
 * Reads the words of a comparison command into one request and checks options against each other
 * as well as singly. Number lists go through one parser, under a rule that carries the option's
 * name, the wording of what is accepted and a predicate for the values. The order of the steps
 * matters: groups are read first, sizes may then supply or confirm K, and the pairwise options
 * come after df and alpha because they check that these name a single design. A refusal is thrown,
 * so a request is returned only when every step has passed.
 */
#include "comparisons/comparison_options.hpp"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "command/limits.hpp"
#include "command/names.hpp"
#include "command/number_list.hpp"
#include "command/option_checks.hpp"
#include "command/usage_error.hpp"
#include "families/studentized_range.hpp"

namespace bonferroni::cli {
namespace {

// NaN passes none of the predicates here, since its comparisons are false and it is not finite.
// This one tests the range alone: it would let 3.5 through.
bool groups_valid(double value) { return value >= families::kFewestGroups && value <= families::kMostGroups; }
// The lower end is tested first, so minus infinity is refused while plus infinity passes, although
// it lies above kMaxDf.
bool family_df_valid(double value) { return value >= families::kLeastDf && (value <= kMaxDf || std::isinf(value)); }
// Both ends are also spelled out in the --alpha message below, so a change here needs one there.
bool family_rate_valid(double value) { return value >= 1e-10 && value <= 0.5; }
bool size_valid(double value) { return value > 0 && std::isfinite(value); }
bool any_finite(double value) { return std::isfinite(value); }
bool not_below_zero(double value) { return value >= 0 && std::isfinite(value); }
bool above_zero(double value) { return value > 0 && std::isfinite(value); }

std::vector<double> numbers(const std::string& text, const ListRule& rule) { return parse_number_list(text, rule); }

std::vector<int> groups_of(const std::string& text) {
  std::vector<int> groups;
  for (const double value :
       numbers(text, {"--groups", "whole numbers of groups from 2 to 100, e.g. 3-10", groups_valid, true, false, true})) {
    groups.push_back(static_cast<int>(value));
  }
  return groups;
}

// --sizes n0,n1,...: Dunnett's unequal sizes, the control's first; K is their count.
void read_sizes(ComparisonRequest& request, const OptionTexts& texts) {
  if (texts.sizes.empty()) return;
  request.sizes = numbers(texts.sizes, {"--sizes", "group sizes above 0, the control's first, e.g. 20,10,15", size_valid,
                                        false, false, false});
  const int count = static_cast<int>(request.sizes.size());
  if (count < families::kFewestGroups || count > families::kMostGroups) {
    refuse_option_value("--sizes", texts.sizes, "2 to 100 sizes, the control's first");
  }
  // Sizes can stand in for --groups or must agree with it. For 20,10,15 the count is 3: without
  // --groups K becomes 3, with --groups 3 it is confirmed, and --groups 4 or 3-5 is refused. This
  // relies on the groups having been read already.
  if (request.groups.empty()) {
    request.groups = {count};
  } else if (request.groups.size() != 1 || request.groups.front() != count) {
    throw UsageError("--sizes: " + quoted_given(texts.sizes) + " gives " + std::to_string(count) +
                     " sizes for --groups " + texts.groups + "; accepted: one size for each of the K groups, the "
                     "control's first");
  }
}

// --tails 1 or 2; one-sided only where the comparisons have a side, those
// with a control (a range has none).
void read_tails(ComparisonRequest& request, const OptionTexts& texts, bool sided) {
  // Without the option the request keeps the tails it was made with.
  if (texts.tails.empty()) return;
  if (texts.tails != "1" && texts.tails != "2") refuse_option_value("--tails", texts.tails, "1 or 2");
  if (texts.tails == "1" && !sided) {
    refuse_option_value("--tails", texts.tails, "2 for all pairs (a range has no side); 1 or 2 with --control");
  }
  request.tails = texts.tails == "1" ? 1 : 2;
}

void read_dunnett(ComparisonRequest& request, const OptionTexts& texts) {
  // Dunnett's comparisons are with a control, so they have a side and one tail is open to them.
  read_tails(request, texts, true);
  read_sizes(request, texts);
}

// --method of the decisions: the family's own single step, adjust's eight
// (not its adaptive ones, made for many tests), "fdr" for bh, "all".
std::vector<std::optional<adjust::Method>> decision_methods_of(const std::string& text, bool control) {
  const std::string_view own = control ? "dunnett" : "tukey";
  // The empty optional stands for the family's own single step. It must stay first, because the
  // search by name below skips it by position.
  std::vector<std::optional<adjust::Method>> every{std::nullopt};
  for (const adjust::MethodInfo& info : adjust::methods()) {
    if (!info.adaptive) every.emplace_back(info.method);
  }
  if (text.empty()) return every;
  // The wording is put together before the names are read, since more than one refusal below
  // quotes it.
  std::string accepted(own);
  for (const adjust::MethodInfo& info : adjust::methods()) {
    if (!info.adaptive) accepted += ", " + std::string(info.name);
    if (info.method == adjust::Method::kBenjaminiHochberg) accepted += " (or " + std::string(kFdr) + ")";
  }
  accepted += ", " + std::string(kAll) + " (every one of these), in a list such as " + std::string(own) + ",holm";
  std::vector<std::optional<adjust::Method>> chosen;
  // Drops a repeated method and keeps its first place. "holm,all" gives holm, then the family's
  // own, then the others in their usual order without a second holm.
  const auto add = [&chosen](const std::optional<adjust::Method>& method) {
    if (std::find(chosen.begin(), chosen.end(), method) == chosen.end()) chosen.push_back(method);
  };
  // The loop ends at the name that no comma follows. For "holm,fdr" the comma is at 4 and the next
  // start is 5; the count then passed to substr is far too large, which substr cuts to the end of
  // the text.
  for (std::size_t start = 0;;) {
    const std::size_t comma = text.find(',', start);
    const std::string_view name = std::string_view(text).substr(start, comma - start);
    if (same_name(name, kAll)) {
      for (const auto& method : every) add(method);
    } else if (same_name(name, own)) {
      add(std::nullopt);
    } else if (same_name(name, kFdr)) {
      add(adjust::Method::kBenjaminiHochberg);
    } else if (same_name(name, control ? "tukey" : "dunnett")) {
      // The other family's name is a real method that does not suit this design, so it gets a
      // message that says why instead of the general one.
      throw UsageError("--method: " + quoted_given(name) + " is not taken: " +
                       (control ? "Tukey's range is for all pairs, not --control" : "Dunnett's is for --control") +
                       "; accepted: " + accepted);
    } else {
      // Past the family's own, first of every.
      const auto found = std::find_if(every.begin() + 1, every.end(), [name](const std::optional<adjust::Method>& m) {
        // The entries searched each hold a method, so the dereference is valid; the empty one was
        // passed over.
        return same_name(name, adjust::info(*m).name);
      });
      // The adaptive methods were left out of the list, so their names end here like unknown ones.
      if (found == every.end()) refuse_option_value("--method", name, accepted);
      add(*found);
    }
    if (comma == std::string::npos) return chosen;
    start = comma + 1;
  }
}

// The options only the decisions take are refused without them.
void refuse_without_decisions(const OptionTexts& texts) {
  const auto refuse = [](std::string_view option) {
    throw UsageError(std::string(option) + ": taken only with the decisions; accepted: " + std::string(option) +
                     " with --t LIST, or with --adjusted --estimate LIST --se LIST");
  };
  // An empty text counts as an option not given.
  if (!texts.method.empty()) refuse("--method");
  if (!texts.tails.empty()) refuse("--tails");
}

// The decisions take at most one value per comparison of the design.
void refuse_beyond_comparisons(const ComparisonRequest& request, std::string_view option, std::string_view given,
                               std::size_t count) {
  // Reads the first K alone, so the caller must have checked that there is just one.
  const int groups = request.groups.front();
  const int comparisons = comparison_count(groups, request.control);
  // Fewer values than comparisons are accepted; only a surplus is refused.
  if (count <= static_cast<std::size_t>(comparisons)) return;
  const std::string design = request.control ? "with the control of K = " + std::to_string(groups) + " groups"
                                             : "of all pairs of K = " + std::to_string(groups) + " means";
  throw UsageError(std::string(option) + ": " + quoted_given(given) + " gives " + std::to_string(count) +
                   " values for the " + comparisons_text(comparisons) + " " + design +
                   "; accepted: at most one value per comparison");
}

// Sorts the line into three cases: critical values alone, intervals around estimates, or
// decisions. The checks run from options that clash, through options that lack a partner, to the
// values themselves, so a message names the first thing to mend.
void read_pairwise(ComparisonRequest& request, const OptionTexts& texts) {
  request.control = texts.control;
  // Giving --t is enough to ask for decisions; estimates need --adjusted as well, and without it
  // they get intervals. This must be set before the check on the next line reads it.
  request.decisions = texts.adjusted || !texts.t_values.empty();
  if (!request.decisions) refuse_without_decisions(texts);
  read_tails(request, texts, request.control);
  // A t value already is an estimate over its error, so the two ways of giving comparisons exclude
  // each other.
  if (!texts.t_values.empty() && (!texts.estimate.empty() || !texts.se.empty())) {
    throw UsageError(std::string(texts.estimate.empty() ? "--se" : "--estimate") +
                     ": given with --t; accepted: --t LIST, or --estimate LIST with --se LIST");
  }
  if (texts.estimate.empty() && texts.se.empty() && texts.t_values.empty()) {
    if (texts.adjusted) {
      throw UsageError("--adjusted: nothing to decide; accepted: --adjusted with --estimate LIST and --se LIST, "
                       "or --t LIST");
    }
    // Critical values alone may cover several K, dfs and alphas, so the check for one design below
    // is not reached.
    return;
  }
  if (texts.t_values.empty() && (texts.estimate.empty() || texts.se.empty())) {
    throw UsageError(std::string(texts.estimate.empty() ? "--se" : "--estimate") +
                     ": given alone; accepted: --estimate LIST with --se LIST");
  }
  // The values belong to one family of comparisons, and which family that is depends on K, df and
  // alpha. The checks of count below also take the single K for granted.
  if (request.groups.size() != 1 || request.dfs.size() != 1 || request.alphas.size() != 1) {
    throw UsageError(std::string(texts.t_values.empty() ? "--estimate" : "--t") + ": " +
                     (request.decisions ? "decisions" : "intervals") +
                     " are for one design; accepted: one --groups, one --df and one --alpha");
  }
  if (!texts.t_values.empty()) {
    request.t_values =
        numbers(texts.t_values, {"--t", "finite t values, e.g. 2.1,-2.9", any_finite, false, false, false});
    refuse_beyond_comparisons(request, "--t", texts.t_values, request.t_values.size());
  } else {
    request.estimates =
        numbers(texts.estimate, {"--estimate", "finite numbers, e.g. 2.5,-1.1", any_finite, false, false, false});
    request.errors = numbers(texts.se, {"--se", "standard errors above 0, one each or one for all", above_zero, false,
                                        false, false});
    // One error serves for all estimates: --estimate 2.5,-1.1 with --se 0.8 makes the errors
    // 0.8,0.8. The writers index errors by estimate, so after the next check both lists are of one
    // length.
    if (request.errors.size() == 1) request.errors.resize(request.estimates.size(), request.errors.front());
    if (request.errors.size() != request.estimates.size()) {
      throw UsageError("--se: " + quoted_given(texts.se) + " gives " + std::to_string(request.errors.size()) +
                       " standard errors for " + std::to_string(request.estimates.size()) +
                       " estimates; accepted: one each, or one for all");
    }
    // Plain intervals have no such limit; it holds only where the values are tested together as a
    // family. The --t branch needs no condition, as --t implies decisions.
    if (request.decisions) refuse_beyond_comparisons(request, "--estimate", texts.estimate, request.estimates.size());
  }
  if (request.decisions) request.methods = decision_methods_of(texts.method, request.control);
}

}  // namespace

ParsedComparison parse_comparison_command_line(Command command, const std::vector<std::string>& args) {
  CommandOptions options(command);
  CLI::App& app = options.app;
  // A reference into options, which therefore has to live until the request is complete.
  const OptionTexts& texts = options.texts;
  if (auto shown = parse_checked(app, args, options.given)) return {std::nullopt, std::move(*shown)};
  const std::string word(command_word(command));
  // The first word left over ends the parse, with a different message for one that looks like an
  // option.
  for (const std::string& extra : app.remaining()) {
    if (extra.starts_with("-")) refuse_option_not_taken(app, extra, command);
    throw UsageError(quoted_given(extra) + " is not taken: bonferroni " + word + " has no operands; accepted: " +
                     accepted_options(command));
  }
  ComparisonRequest request;
  request.command = command;
  if (!texts.groups.empty()) request.groups = groups_of(texts.groups);
  // Comes before the check for missing groups, because --sizes alone can supply K. The same holds
  // for the sizes of pairwise below.
  if (command == Command::kDunnett) read_dunnett(request, texts);
  // Sizes matter only to Dunnett's: with pairwise, to its comparisons with a control.
  const bool takes_sizes = command == Command::kDunnett || (command == Command::kPairwise && texts.control);
  if (command == Command::kPairwise && !texts.sizes.empty()) {
    if (!takes_sizes) {
      throw UsageError("--sizes: taken only with --control (Dunnett's unequal sizes); accepted: --control --sizes "
                       "n0,n1,..., the control's first");
    }
    read_sizes(request, texts);
  }
  if (request.groups.empty()) {
    throw UsageError(std::string("--groups: missing; accepted: --groups K, whole numbers from 2 to 100") +
                     (takes_sizes ? " (or --sizes n0,n1,...)" : ""));
  }
  if (texts.df.empty()) throw UsageError("--df: missing; accepted: --df V, from 1 to 1e10, or inf");
  request.dfs = numbers(texts.df, {"--df", "degrees of freedom from 1 to 1e10, or inf, e.g. 5-30,60,inf",
                                   family_df_valid, true, true, false});
  if (!texts.alpha.empty()) {
    request.alphas = numbers(texts.alpha, {"--alpha", "rates from 1e-10 to 0.5, such as 0.05", family_rate_valid,
                                           false, false, false, true});
  }
  if (!texts.observed.empty()) {
    // A studentized range cannot be negative, while a t value can have either sign, so each
    // command has its own predicate.
    request.observed = command == Command::kTukey
                           ? numbers(texts.observed, {"--observed", "studentized ranges of 0 or more, e.g. 3.1,12",
                                                      not_below_zero, false, false, false})
                           : numbers(texts.observed, {"--observed", "finite t values, e.g. 2.1,-2.9", any_finite, false,
                                                      false, false});
  }
  // Has to follow df and alpha, whose lists it counts.
  if (command == Command::kPairwise) read_pairwise(request, texts);
  request.form = form_option(texts.format);
  request.digits = digits_option(texts.digits);
  return {std::move(request), ""};
}

}  // namespace bonferroni::cli
