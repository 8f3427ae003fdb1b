#include "cli/command_line.hpp"

#include <algorithm>

#include "cli/answer_output.hpp"
#include "cli/decision_command.hpp"
#include "cli/forms.hpp"
#include "cli/progress_bar.hpp"
#include "cli/request.hpp"
#include "cli/table.hpp"
#include "cli/usage_error.hpp"
#include "runtime/errors.hpp"

namespace bonferroni::cli {

bool stops_in_order_at_break(const std::vector<std::string>& args) { return !is_decision_command(args); }

int run_command_line(const std::vector<std::string>& args, Streams streams) {
  if (is_decision_command(args)) return run_decision_command(args, streams);
  Parsed parsed;
  try {
    parsed = parse_command_line(args);
  } catch (const UsageError& error) {
    streams.err << "bonferroni: " << error.what() << " (see bonferroni --help)\n";
    return kUsageStatus;
  }
  if (!parsed.request) return write_answer(streams, parsed.answer, kAnsweredStatus);
  const Request& request = *parsed.request;
  std::vector<Cell> cells = table_cells(request);
  bool filled = false;
  {
    ProgressBar bar(streams.err, streams.err_is_terminal && request.shows_classic(), cells.size(),
                    [] { return std::chrono::steady_clock::now(); });
    filled = fill_values(request, cells, {[&bar](std::size_t done) { bar.update(done); }, streams.interrupted});
    if (!filled) bar.stopped();
  }
  // Stopped by Ctrl+C, with the bar's line blanked as at any end.
  if (!filled) return kBreakStatus;
  const bool failed = std::any_of(cells.begin(), cells.end(), [](const Cell& cell) { return cell.failed(); });
  return write_answer(streams, answer_text(request, cells), failed ? kValueFailedStatus : kAnsweredStatus);
}

}  // namespace bonferroni::cli
