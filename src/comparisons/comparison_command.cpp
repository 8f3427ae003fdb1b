/*
 * Takes one comparison command from its words to an exit status. The arguments become a checked
 * request, the request is worked into decisions, critical values or table cells, and the matching
 * writer puts them into one string that goes out last. A usage error goes to the error stream and
 * returns before anything is worked out.
 */
#include "comparisons/comparison_command.hpp"

#include "command/answer_output.hpp"
#include "command/usage_error.hpp"
#include "comparisons/comparison_forms.hpp"
#include "comparisons/comparison_options.hpp"
#include "comparisons/comparison_values.hpp"
#include "comparisons/pairwise_decision_forms.hpp"

namespace bonferroni::cli {

int run_comparison_command(Command command, const std::vector<std::string>& args, const Streams& streams) {
  ParsedComparison parsed;
  try {
    parsed = parse_comparison_command_line(command, args);
  } catch (const UsageError& error) {
    streams.err << "bonferroni: " << error.what() << " (see bonferroni " << command_word(command) << " --help)\n";
    return kUsageStatus;
  }
  if (!parsed.request) return write_answer(streams, parsed.answer, kAnsweredStatus);
  const ComparisonRequest& request = *parsed.request;
  std::string answer;
  // Decisions are tested before the command, because a pairwise request holds either decisions or
  // critical values and both carry kPairwise.
  if (request.decisions) {
    write_pairwise_decisions(request, pairwise_decisions(request), answer);
  } else if (command == Command::kPairwise) {
    write_pairwise(request, pairwise_rows(request), answer);
  } else {
    write_cells(request, comparison_cells(request), answer);
  }
  return write_answer(streams, answer, kAnsweredStatus);
}

}  // namespace bonferroni::cli
