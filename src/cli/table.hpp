// The table over every combination of the request's inputs: one cell per
// alpha, number of comparisons, rank (for a ladder) and df, with its
// per-comparison rate and its values.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/request.hpp"

namespace bonferroni::cli {

struct Cell {
  double alpha = 0;
  double comparisons = 0;
  double rank = 0;  // 1..m on a ladder, else 0
  CellDf df;
  double rate = 0;
  std::optional<double> exact;
  std::optional<double> classic;
  std::string classic_error;  // why there is no classic value
};

// The cells, df outermost, then alpha, comparisons and rank: the order in
// which a grid with rows df and columns comparisons reads.
std::vector<Cell> table_cells(const Request& request);

// Fills the values the request shows; `cell_done` runs after each cell.
void fill_values(const Request& request, std::vector<Cell>& cells,
                 const std::function<void(std::size_t done)>& cell_done);

// (classic - exact) / exact.
double relative_difference(const Cell& cell);

}  // namespace bonferroni::cli
