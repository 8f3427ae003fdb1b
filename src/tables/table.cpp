/*
 * Lists a table's cells and fills in their values. CellIndex numbers the cells and computes the
 * inputs and rate of any place on demand, so cells can be made all at once by table_cells or
 * singly. fill_values then works through a span of such cells in order, taking the exact value,
 * the classic one or both, and stops early when the watch says so.
 */
#include "tables/table.hpp"

#include <algorithm>
#include <cmath>
#include <exception>

#include "tables/classic.hpp"

namespace bonferroni::cli {
namespace {

// A df option the statistic does not take runs once, with no value.
const std::vector<double>& or_none(const std::vector<double>& values) {
  // Static, so the reference handed back stays valid after the return.
  static const std::vector<double> kNone{0};
  return values.empty() ? kNone : values;
}

}  // namespace

std::string Cell::error_text() const {
  // With at most one error set, joining the two gives that one or nothing; the separator is only
  // for both.
  if (exact_error.empty() || classic_error.empty()) return exact_error + classic_error;
  return exact_error + "; " + classic_error;
}

// Notes where each count's cells start within one alpha, closing with the total. Under a ladder,
// counts 3 and 5 give 0, 3, 8; otherwise each count has one cell, giving 0, 1, 2.
CellIndex::CellIndex(const Request& request) : request_(request) {
  counts_before_.reserve(request.comparisons.size() + 1);
  for (const double m : request.comparisons) {
    counts_before_.push_back(per_alpha_);
    per_alpha_ += request.method->ladder ? static_cast<std::size_t>(m) : 1;
  }
  counts_before_.push_back(per_alpha_);
  size_ = per_alpha_ * request.alphas.size() * or_none(request.df).size() * or_none(request.df2).size() *
          or_none(request.df1).size();
}

// Needs place < size(). With ladder counts 3 and 5 and two alphas, place 13 splits into within 5
// and rest 1: the second alpha, then the count starting at 3, which is 5, at rank 5 - 3 + 1 = 3.
Cell CellIndex::cell(std::size_t place) const {
  const Request& r = request_;
  // The place read as digits, the innermost input last.
  const std::size_t within = place % per_alpha_;
  std::size_t rest = place / per_alpha_;
  auto next_digit = [&rest](std::size_t radix) {
    const std::size_t digit = rest % radix;
    rest /= radix;
    return digit;
  };
  const std::vector<double>& df1 = or_none(r.df1);
  const std::vector<double>& df2 = or_none(r.df2);
  const std::vector<double>& df = or_none(r.df);
  Cell cell;
  // The order of these calls is the order of the table: alpha changes fastest, then df1, then df2,
  // and df takes what is left.
  cell.alpha = r.alphas[next_digit(r.alphas.size())];
  cell.df.df1 = df1[next_digit(df1.size())];
  cell.df.df2 = df2[next_digit(df2.size())];
  cell.df.df = df[rest];
  // The last count that starts at or before `within`.
  const auto count = std::upper_bound(counts_before_.begin(), counts_before_.end() - 1, within) - 1;
  cell.comparisons = r.comparisons[static_cast<std::size_t>(count - counts_before_.begin())];
  cell.rank = r.method->ladder ? static_cast<double>(within - *count + 1) : 0;
  cell.rate = r.method->rate(cell.alpha, cell.comparisons, cell.rank);
  return cell;
}

std::vector<Cell> table_cells(const Request& request) {
  const CellIndex index(request);
  std::vector<Cell> cells;
  cells.reserve(index.size());
  for (std::size_t place = 0; place < index.size(); ++place) cells.push_back(index.cell(place));
  return cells;
}

// An inverse that does not converge throws even under the overflow policy;
// none is known to inside the limits the options take, but a cell, not the
// whole answer, would say so.
std::optional<double> exact_value(const Request& request, const Cell& cell) {
  try {
    const double value = request.statistic->exact(cell.df, cell.rate, request.tails);
    // Infinity and NaN end as no value, just as a throw does.
    if (std::isfinite(value)) return value;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

void set_exact(Cell& cell, std::optional<double> value) {
  cell.exact = value;
  if (!value) cell.exact_error = kNoExactValue;
}

bool fill_values(const Request& request, std::span<Cell> cells, const TableWatch& watch) {
  std::size_t done = 0;
  // Holds `done` by reference, so frames drawn during a classic search report the cells finished
  // so far.
  const auto progress = [&watch, &done] {
    if (watch.progress) watch.progress(done);
  };
  const SearchWatch search{progress, watch.interrupted};
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (watch.interrupted && watch.interrupted()) return false;
    Cell& cell = cells[i];
    if (request.shows_exact()) set_exact(cell, exact_value(request, cell));
    if (request.shows_classic()) {
      const ClassicOutcome outcome = classic_value(*request.statistic, cell.df, cell.rate, cell.comparisons, search);
      // The broken-off cell may already hold its exact value; the cells after it are untouched.
      if (outcome.interrupted) return false;
      cell.classic = outcome.value;
      cell.classic_error = outcome.error;
    }
    done = i + 1;
    progress();
  }
  return true;
}

// Both values must be present. Classic 2.02 against exact 2 gives 0.01.
double relative_difference(const Cell& cell) { return (*cell.classic - *cell.exact) / *cell.exact; }

}  // namespace bonferroni::cli
