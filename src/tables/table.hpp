// The table over every combination of the request's inputs: one cell per
// alpha, number of comparisons, rank (for a ladder) and df, with its
// per-comparison rate and its values.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tables/request.hpp"

namespace bonferroni::cli {

struct Cell {
  double alpha = 0;
  double comparisons = 0;
  double rank = 0;  // 1..m on a ladder, else 0
  CellDf df;
  double rate = 0;
  std::optional<double> exact;
  std::optional<double> classic;
  std::string exact_error;    // why there is no exact value
  std::string classic_error;  // why there is no classic value

  bool failed() const { return !exact_error.empty() || !classic_error.empty(); }
  // Both errors, for the one error field.
  std::string error_text() const;
};

// Where Boost.Math gives no finite quantile (a value beyond the double range,
// or an inverse that does not converge), the cell says so.
inline constexpr std::string_view kNoExactValue = "no exact value found";

// The cells by their place in the table, df outermost, then alpha,
// comparisons and rank: the order in which a grid with rows df and columns
// comparisons reads. Any cell can be made on its own, so a table too big to
// hold is made a piece at a time.
class CellIndex {
 public:
  explicit CellIndex(const Request& request);
  std::size_t size() const { return size_; }
  // The inputs and rate of the cell at `place` (below size()); no values yet.
  Cell cell(std::size_t place) const;

 private:
  const Request& request_;
  // The cells of the comparisons before each count, for one alpha and df:
  // one a count, or on a ladder one per rank.
  std::vector<std::size_t> counts_before_;
  std::size_t per_alpha_ = 0;
  std::size_t size_ = 0;
};

// Every cell, in the order of CellIndex.
std::vector<Cell> table_cells(const Request& request);

// The exact value of a cell, when Boost.Math gives a finite one.
std::optional<double> exact_value(const Request& request, const Cell& cell);
// Sets the cell's exact value, or its error when there is none.
void set_exact(Cell& cell, std::optional<double> value);

// What the filling of a table reports as it goes, and how it is stopped.
struct TableWatch {
  // The count of cells done, after each cell and at every frame of a classic
  // search (so a long cell is seen to run).
  std::function<void(std::size_t done)> progress;
  // Asked between cells and at every frame: true stops the filling (Ctrl+C).
  std::function<bool()> interrupted = {};
};

// Fills the values the request shows; false when it was stopped, the cells
// from there on left unfilled.
bool fill_values(const Request& request, std::span<Cell> cells, const TableWatch& watch);

// (classic - exact) / exact; both must be there.
double relative_difference(const Cell& cell);

}  // namespace bonferroni::cli
