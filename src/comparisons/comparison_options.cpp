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

bool groups_valid(double value) { return value >= families::kFewestGroups && value <= families::kMostGroups; }
bool family_df_valid(double value) { return value >= families::kLeastDf && (value <= kMaxDf || std::isinf(value)); }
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

void read_dunnett(ComparisonRequest& request, const OptionTexts& texts) {
  if (!texts.tails.empty()) {
    if (texts.tails != "1" && texts.tails != "2") refuse_option_value("--tails", texts.tails, "1 or 2");
    request.tails = texts.tails == "1" ? 1 : 2;
  }
  if (texts.sizes.empty()) return;
  request.sizes = numbers(texts.sizes, {"--sizes", "group sizes above 0, the control's first, e.g. 20,10,15", size_valid,
                                        false, false, false});
  const int count = static_cast<int>(request.sizes.size());
  if (count < families::kFewestGroups || count > families::kMostGroups) {
    refuse_option_value("--sizes", texts.sizes, "2 to 100 sizes, the control's first");
  }
  if (request.groups.empty()) {
    request.groups = {count};
  } else if (request.groups.size() != 1 || request.groups.front() != count) {
    throw UsageError("--sizes: " + quoted_given(texts.sizes) + " gives " + std::to_string(count) +
                     " sizes for --groups " + texts.groups + "; accepted: one size for each of the K groups, the "
                     "control's first");
  }
}

void read_pairwise(ComparisonRequest& request, const OptionTexts& texts) {
  request.control = texts.control;
  if (texts.estimate.empty() && texts.se.empty()) return;
  if (texts.estimate.empty() || texts.se.empty()) {
    throw UsageError(std::string(texts.estimate.empty() ? "--se" : "--estimate") +
                     ": given alone; accepted: --estimate LIST with --se LIST");
  }
  if (request.groups.size() != 1 || request.dfs.size() != 1 || request.alphas.size() != 1) {
    throw UsageError("--estimate: intervals are for one design; accepted: one --groups, one --df and one --alpha");
  }
  request.estimates = numbers(texts.estimate, {"--estimate", "finite numbers, e.g. 2.5,-1.1", any_finite, false, false, false});
  request.errors = numbers(texts.se, {"--se", "standard errors above 0, one each or one for all", above_zero, false,
                                      false, false});
  if (request.errors.size() == 1) request.errors.resize(request.estimates.size(), request.errors.front());
  if (request.errors.size() != request.estimates.size()) {
    throw UsageError("--se: " + quoted_given(texts.se) + " gives " + std::to_string(request.errors.size()) +
                     " standard errors for " + std::to_string(request.estimates.size()) +
                     " estimates; accepted: one each, or one for all");
  }
}

}  // namespace

ParsedComparison parse_comparison_command_line(Command command, const std::vector<std::string>& args) {
  CommandOptions options(command);
  CLI::App& app = options.app;
  const OptionTexts& texts = options.texts;
  if (auto shown = parse_checked(app, args, options.given)) return {std::nullopt, std::move(*shown)};
  const std::string word(command_word(command));
  for (const std::string& extra : app.remaining()) {
    if (extra.starts_with("-")) refuse_option_not_taken(app, extra, command);
    throw UsageError(quoted_given(extra) + " is not taken: bonferroni " + word + " has no operands; accepted: " +
                     accepted_options(command));
  }
  ComparisonRequest request;
  request.command = command;
  if (!texts.groups.empty()) request.groups = groups_of(texts.groups);
  if (command == Command::kDunnett) read_dunnett(request, texts);
  if (request.groups.empty()) {
    throw UsageError(std::string("--groups: missing; accepted: --groups K, whole numbers from 2 to 100") +
                     (command == Command::kDunnett ? " (or --sizes n0,n1,...)" : ""));
  }
  if (texts.df.empty()) throw UsageError("--df: missing; accepted: --df V, from 1 to 1e10, or inf");
  request.dfs = numbers(texts.df, {"--df", "degrees of freedom from 1 to 1e10, or inf, e.g. 5-30,60,inf",
                                   family_df_valid, true, true, false});
  if (!texts.alpha.empty()) {
    request.alphas = numbers(texts.alpha, {"--alpha", "rates from 1e-10 to 0.5, such as 0.05", family_rate_valid,
                                           false, false, false, true});
  }
  if (!texts.observed.empty()) {
    request.observed = command == Command::kTukey
                           ? numbers(texts.observed, {"--observed", "studentized ranges of 0 or more, e.g. 3.1,12",
                                                      not_below_zero, false, false, false})
                           : numbers(texts.observed, {"--observed", "finite t values, e.g. 2.1,-2.9", any_finite, false,
                                                      false, false});
  }
  if (command == Command::kPairwise) read_pairwise(request, texts);
  request.form = form_option(texts.format);
  request.digits = digits_option(texts.digits);
  return {std::move(request), ""};
}

}  // namespace bonferroni::cli
