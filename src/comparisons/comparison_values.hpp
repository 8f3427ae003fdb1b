// The values a comparison line asks for, each from the families' functions:
// the cells of a Tukey or Dunnett table, and the rows of the side-by-side
// table of bonferroni pairwise.
#pragma once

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

}  // namespace bonferroni::cli
