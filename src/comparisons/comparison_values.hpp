// The values a comparison line asks for, each from the families' functions:
// the cells of a Tukey or Dunnett table, the rows of the side-by-side table
// of bonferroni pairwise, and its decisions on the comparisons given.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "comparisons/comparison_request.hpp"

namespace bonferroni::cli {

// One cell of a tukey or dunnett table: at `given` (a rate, or an observed
// q or t), the critical value or the p-value.
struct ComparisonCell {
  int groups;
  double df;
  double given;
  double value;
};

// In the order: alpha (or observed value), then df, then K.
std::vector<ComparisonCell> comparison_cells(const ComparisonRequest& request);

// A family's value on the t scale for one design.
struct FamilyValue {
  std::string_view method;    // "bonferroni", "sidak", "tukey", "dunnett", "scheffe"
  std::string_view controls;  // the error rate it controls, and over what
  double comparisons;         // the m it is taken over (Scheffe: every contrast, 0)
  double value;
  bool smallest = false;
};

struct PairwiseRow {
  int groups;
  double df;
  double alpha;
  std::vector<FamilyValue> values;
};

// One row per alpha, df and K, in that order.
std::vector<PairwiseRow> pairwise_rows(const ComparisonRequest& request);

// A method of the decisions: the family's own single step, or one of adjust's.
struct MethodOfDecisions {
  std::optional<adjust::Method> adjusting;  // empty: Tukey's (Dunnett's with --control)
  std::string_view name;                    // "tukey", "dunnett", "holm", ...
  std::string_view title;                   // "Tukey", "Dunnett", "Holm", ...
  adjust::ErrorRate controls;
};
MethodOfDecisions method_of_decisions(const std::optional<adjust::Method>& adjusting, bool control);

struct MethodVerdicts {
  MethodOfDecisions method;
  std::vector<double> adjusted;  // one per comparison given, in their order
  std::size_t rejected = 0;      // at most alpha
};

// The decisions on one design's comparisons: for each comparison given its t
// and unadjusted p-value (of Student's t with the error df), and for each
// method its adjusted p-values over all `comparisons` of the design. The
// comparisons not given count as p-values of 1 in the stepwise methods.
struct PairwiseDecisions {
  int comparisons = 0;
  std::vector<double> t, p;
  std::vector<MethodVerdicts> methods;
};
PairwiseDecisions pairwise_decisions(const ComparisonRequest& request);

}  // namespace bonferroni::cli
