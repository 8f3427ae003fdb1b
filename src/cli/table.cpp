#include "cli/table.hpp"

#include <cmath>
#include <exception>

#include "cli/classic.hpp"

namespace bonferroni::cli {
namespace {

// A df option the statistic does not take runs once, with no value.
const std::vector<double>& or_none(const std::vector<double>& values) {
  // Static because a reference to it is returned. Its single element gives an unused df the radix
  // 1, where an empty list would make the table's size 0.
  static const std::vector<double> kNone{0};
  return values.empty() ? kNone : values;
}

// Boost.Math's quantile, when it is finite. An inverse that does not converge
// throws even under the overflow policy; none is known to inside the limits
// the options take, but a cell, not the whole answer, would say so.
std::optional<double> exact_value(const Statistic& statistic, const CellDf& df, double p, int tails) {
  try {
    const double value = statistic.exact(df, p, tails);
    if (std::isfinite(value)) return value;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

}  // namespace

std::string Cell::error_text() const {
  if (exact_error.empty() || classic_error.empty()) return exact_error + classic_error;
  return exact_error + "; " + classic_error;
}

std::vector<Cell> table_cells(const Request& request) {
  std::vector<Cell> cells;
  const Method& method = *request.method;
  for (const double df : or_none(request.df)) {
    for (const double df2 : or_none(request.df2)) {
      for (const double df1 : or_none(request.df1)) {
        for (const double alpha : request.alphas) {
          for (const double m : request.comparisons) {
            const double last_rank = method.ladder ? m : 0;
            for (double rank = method.ladder ? 1 : 0; rank <= last_rank; rank += 1) {
              Cell cell;
              cell.alpha = alpha;
              cell.comparisons = m;
              cell.rank = rank;
              cell.df = CellDf{df, df1, df2};
              cell.rate = method.rate(alpha, m, rank);
              cells.push_back(cell);
            }
          }
        }
      }
    }
  }
  return cells;
}

bool fill_values(const Request& request, std::vector<Cell>& cells, const TableWatch& watch) {
  const Statistic& statistic = *request.statistic;
  std::size_t done = 0;
  const auto progress = [&watch, &done] {
    if (watch.progress) watch.progress(done);
  };
  const SearchWatch search{progress, watch.interrupted};
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (watch.interrupted && watch.interrupted()) return false;
    Cell& cell = cells[i];
    if (request.shows_exact()) {
      cell.exact = exact_value(statistic, cell.df, cell.rate, request.tails);
      if (!cell.exact) cell.exact_error = kNoExactValue;
    }
    if (request.shows_classic()) {
      const ClassicOutcome outcome = classic_value(statistic, cell.df, cell.rate, cell.comparisons, search);
      if (outcome.interrupted) return false;
      cell.classic = outcome.value;
      cell.classic_error = outcome.error;
    }
    done = i + 1;
    progress();
  }
  return true;
}

double relative_difference(const Cell& cell) { return (*cell.classic - *cell.exact) / *cell.exact; }

}  // namespace bonferroni::cli
