// The classic program's value of one cell: the page's own search on a quiet
// run-time context, so no page is drawn, no tune plays and nothing is printed.
#pragma once

#include <optional>
#include <string>

#include "cli/statistics.hpp"

namespace bonferroni::cli {

struct ClassicOutcome {
  std::optional<double> value;
  std::string error;  // the run-time error's text, or why the page refuses the input
};

// `comparisons` goes through the page's rounding of the count, the df through
// its df dialog's test, then the search runs at `p`.
ClassicOutcome classic_value(const Statistic& statistic, const CellDf& df, double p, double comparisons);

}  // namespace bonferroni::cli
