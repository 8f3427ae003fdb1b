/*
 * Turns a request into numbers by running the families' functions over its rates (or observed
 * values), dfs and group counts. comparison_cells and pairwise_rows number the combinations as
 * pieces and decode each piece's number back into three indexes, so the order of the answer does
 * not depend on the threads. pairwise_decisions works on one design instead: first the t values,
 * then their unadjusted p-values, then a set of adjusted p-values per method.
 */
#include "comparisons/comparison_values.hpp"

#include <algorithm>
#include <cmath>

#include "command/ordered_work.hpp"
#include "command/rate_methods.hpp"
#include "exact/p_values.hpp"
#include "exact/quantiles.hpp"
#include "families/dunnett.hpp"
#include "families/scheffe.hpp"
#include "families/studentized_range.hpp"
#include "families/t_scale.hpp"

namespace bonferroni::cli {
namespace {

// With sizes given the design comes from them alone and `groups` is not looked at, so the
// request's K has to agree with the number of sizes.
families::DunnettDesign design_of(const ComparisonRequest& request, int groups) {
  if (request.sizes.empty()) return families::equal_sizes(groups);
  return families::unequal_sizes(request.sizes);
}

// `given` changes meaning with the request: an observed q or t leads to a p-value, otherwise it is
// an alpha and leads to a critical value.
double cell_value(const ComparisonRequest& request, int groups, double df, double given) {
  const bool observed = !request.observed.empty();
  if (request.command == Command::kTukey) {
    return observed ? families::tukey_upper_tail(given, groups, df) : families::tukey_quantile(given, groups, df);
  }
  const families::DunnettDesign design = design_of(request, groups);
  return observed ? families::dunnett_adjusted_p(given, design, df, request.tails)
                  : families::dunnett_quantile(given, design, df, request.tails);
}

// Each cell on its own piece, on every core: the same values on any number.
template <typename Cell, typename Make>
std::vector<Cell> in_pieces(std::size_t count, const Make& make) {
  // Full size before the work starts: each piece writes to its own element, so the vector must not
  // grow meanwhile. A Cell of bool would not do, as vector<bool> packs its elements into shared
  // words.
  std::vector<Cell> cells(count);
  OrderedWork order;
  order.pieces = count;
  order.threads = machine_threads();
  order.window = count;
  order.work = [&](std::size_t piece, std::size_t) { cells[piece] = make(piece); };
  order.take = [](std::size_t, std::size_t) { return true; };
  run_in_order(order);
  return cells;
}

}  // namespace

std::vector<ComparisonCell> comparison_cells(const ComparisonRequest& request) {
  const std::vector<double>& givens = request.observed.empty() ? request.alphas : request.observed;
  const std::size_t per_given = request.dfs.size() * request.groups.size();
  return in_pieces<ComparisonCell>(givens.size() * per_given, [&](std::size_t piece) {
    // With 2 alphas, 3 dfs and 4 group counts per_given is 12, and piece 17 is alpha 17 / 12 = 1,
    // df 17 % 12 / 4 = 1 and K 17 % 4 = 1, all counted from 0.
    const double given = givens[piece / per_given];
    const double df = request.dfs[piece % per_given / request.groups.size()];
    const int groups = request.groups[piece % request.groups.size()];
    return ComparisonCell{groups, df, given, cell_value(request, groups, df, given)};
  });
}

std::vector<PairwiseRow> pairwise_rows(const ComparisonRequest& request) {
  const std::size_t per_alpha = request.dfs.size() * request.groups.size();
  return in_pieces<PairwiseRow>(request.alphas.size() * per_alpha, [&](std::size_t piece) {
    const double alpha = request.alphas[piece / per_alpha];
    const double df = request.dfs[piece % per_alpha / request.groups.size()];
    const int groups = request.groups[piece % request.groups.size()];
    const double m = comparison_count(groups, request.control);
    // Bonferroni and Sidak as the t table gives them (bonferroni t --method ...).
    const auto per_comparison = [&](RateRule rule) {
      // The last argument is the tails: two-sided here and in Dunnett's value below, whatever
      // request.tails holds. With alpha 0.05 and K = 4, all pairs, Bonferroni's rate is 0.05 / 6,
      // about 0.00833.
      return exact::critical_t(df, rate_method(rule).rate(alpha, m, 0), 2);
    };
    PairwiseRow row{groups, df, alpha, {}};
    row.values.push_back({"bonferroni", "familywise, any dependence", m, per_comparison(RateRule::kBonferroni)});
    row.values.push_back({"sidak", "familywise, independent or positively dependent tests", m,
                          per_comparison(RateRule::kSidak)});
    if (request.control) {
      row.values.push_back({"dunnett", "familywise over the K - 1 comparisons with the control", m,
                            families::dunnett_quantile(alpha, design_of(request, groups), df, 2)});
    }
    // Tukey's family is all pairs even with a control: for K = 4 Bonferroni then counts 3
    // comparisons and this one 6.
    const double pairs = comparison_count(groups, false);
    row.values.push_back({"tukey", "familywise over all K (K - 1) / 2 pairs", pairs,
                          families::tukey_critical_t(alpha, groups, df)});
    row.values.push_back({"scheffe", "familywise over every contrast of the K means", 0,
                          families::scheffe_critical_t(alpha, groups, df)});
    // min_element returns the first of equal values, so a tie marks one value only, the one pushed
    // earlier.
    const auto smallest = std::min_element(row.values.begin(), row.values.end(),
                                           [](const FamilyValue& a, const FamilyValue& b) { return a.value < b.value; });
    smallest->smallest = true;
    return row;
  });
}

MethodOfDecisions method_of_decisions(const std::optional<adjust::Method>& adjusting, bool control) {
  if (!adjusting) {
    return {adjusting, control ? "dunnett" : "tukey", control ? "Dunnett" : "Tukey", adjust::ErrorRate::kFamilywise};
  }
  const adjust::MethodInfo& info = adjust::info(*adjusting);
  return {adjusting, info.name, info.title, info.controls};
}

// Uses the first K, df and alpha alone, so each of these lists needs at least one entry.
PairwiseDecisions pairwise_decisions(const ComparisonRequest& request) {
  const int groups = request.groups.front();
  const double df = request.dfs.front();
  const double alpha = request.alphas.front();
  PairwiseDecisions decisions;
  decisions.comparisons = comparison_count(groups, request.control);
  decisions.t = request.t_values;
  // The t values given take precedence; without them errors must hold one entry for each estimate.
  if (decisions.t.empty()) {
    for (std::size_t i = 0; i < request.estimates.size(); ++i) {
      decisions.t.push_back(request.estimates[i] / request.errors[i]);
    }
  }
  for (const double t : decisions.t) decisions.p.push_back(exact::p_value_t(df, t, request.tails));
  // Built once and used for each of adjust's methods. It gets the design's full count, so 4
  // p-values given out of 6 comparisons are adjusted for 6.
  const adjust::RankedPValues ranked(decisions.p, static_cast<std::size_t>(decisions.comparisons));
  for (const std::optional<adjust::Method>& adjusting : request.methods) {
    MethodVerdicts verdicts{method_of_decisions(adjusting, request.control), {}, 0};
    if (adjusting) {
      verdicts.adjusted.resize(decisions.p.size());
      ranked.adjust(*adjusting, verdicts.adjusted);
    } else {
      // The family's integral for each comparison, on its own piece.
      const families::DunnettDesign design = design_of(request, groups);
      // request.tails bears on Dunnett's p-values here; Tukey's take no tails.
      verdicts.adjusted = in_pieces<double>(decisions.t.size(), [&](std::size_t i) {
        const double t = decisions.t[i];
        return request.control ? families::dunnett_adjusted_p(t, design, df, request.tails)
                               : families::tukey_adjusted_p(t, groups, df);
      });
    }
    // The same test at the same alpha as the verdict column of the written forms, so the count and
    // the column agree.
    for (const double adjusted : verdicts.adjusted) verdicts.rejected += adjust::rejected(adjusted, alpha) ? 1 : 0;
    decisions.methods.push_back(std::move(verdicts));
  }
  return decisions;
}

}  // namespace bonferroni::cli
