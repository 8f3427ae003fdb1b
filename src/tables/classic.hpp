// The classic program's value of one cell: the page's own search on a quiet
// run-time context, so no page is drawn, no tune plays and nothing is printed.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "command/statistics.hpp"

namespace bonferroni::cli {

struct ClassicOutcome {
  std::optional<double> value;
  std::string error;         // the run-time error's text, or why the page refuses the input
  bool interrupted = false;  // the search was broken off: no value, no error
};

// What a search reports as it runs. Its page is drawn in memory only, but
// falls due for a frame as on the terminal, at most 60 times a second as long
// as the search writes its progress: each frame runs `frame`, and asks
// `interrupted`, which breaks the search off (as the break key does on the
// page) when it says yes.
struct SearchWatch {
  std::function<void()> frame;
  std::function<bool()> interrupted = {};
};

// `comparisons` goes through the page's rounding of the count, the df through
// its df dialog's test, then the search runs at `p`.
ClassicOutcome classic_value(const Statistic& statistic, const CellDf& df, double p, double comparisons,
                             const SearchWatch& watch = {});

}  // namespace bonferroni::cli
