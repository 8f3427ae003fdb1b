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

// Rows of cells, the first the heads, laid out right-aligned: in text with
// two blanks between columns, in Markdown as a table whose first column is
// left-aligned where `first_left`.
void append_aligned_rows(const std::vector<std::vector<std::string>>& rows, bool markdown, bool first_left,
                         std::string& out);

// "equal sizes", or "sizes 20,10,15 (the control first)": Dunnett's design.
std::string sizes_text(const ComparisonRequest& request);

void write_cells(const ComparisonRequest& request, const std::vector<ComparisonCell>& cells, std::string& out);
void write_pairwise(const ComparisonRequest& request, const std::vector<PairwiseRow>& rows, std::string& out);

}  // namespace bonferroni::cli
