#include "cli/command_line.hpp"

#include <algorithm>

#include "cli/forms.hpp"
#include "cli/progress_bar.hpp"
#include "cli/request.hpp"
#include "cli/table.hpp"
#include "cli/usage_error.hpp"

namespace bonferroni::cli {

int run_command_line(const std::vector<std::string>& args, Streams streams) {
  Parsed parsed;
  try {
    parsed = parse_command_line(args);
  } catch (const UsageError& error) {
    streams.err << "bonferroni: " << error.what() << " (see bonferroni --help)\n";
    return kUsageStatus;
  }
  if (!parsed.request) {
    streams.out << parsed.answer;
    return kAnsweredStatus;
  }
  const Request& request = *parsed.request;
  std::vector<Cell> cells = table_cells(request);
  {
    ProgressBar bar(streams.err, streams.err_is_terminal && request.shows_classic(), cells.size(),
                    [] { return std::chrono::steady_clock::now(); });
    fill_values(request, cells, [&bar](std::size_t done) { bar.update(done); });
  }
  streams.out << answer_text(request, cells) << std::flush;
  const bool failed =
      std::any_of(cells.begin(), cells.end(), [](const Cell& cell) { return !cell.classic_error.empty(); });
  return failed ? kValueFailedStatus : kAnsweredStatus;
}

}  // namespace bonferroni::cli
