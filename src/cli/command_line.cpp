#include "cli/command_line.hpp"

#include "decisions/decision_command.hpp"
#include "decisions/decision_request.hpp"
#include "command/answer_output.hpp"
#include "command/usage_error.hpp"
#include "tables/request.hpp"
#include "tables/table_command.hpp"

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
  return run_table_command(*parsed.request, streams);
}

}  // namespace bonferroni::cli
