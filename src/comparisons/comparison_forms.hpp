// The answers of bonferroni tukey, dunnett and pairwise in the four forms:
// text and Markdown lay a table out as the published ones are (df rows, K
// columns, one block per rate or observed value); CSV and JSON give one record
// a cell, every number at full precision.
#pragma once

#include <string>
#include <vector>

#include "comparisons/comparison_request.hpp"
#include "comparisons/comparison_values.hpp"

namespace bonferroni::cli {

// "equal sizes", or "sizes 20,10,15 (the control first)": Dunnett's design.
std::string sizes_text(const ComparisonRequest& request);

void write_cells(const ComparisonRequest& request, const std::vector<ComparisonCell>& cells, std::string& out);
void write_pairwise(const ComparisonRequest& request, const std::vector<PairwiseRow>& rows, std::string& out);

}  // namespace bonferroni::cli
