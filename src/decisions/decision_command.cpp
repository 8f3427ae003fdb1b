/*
 * Carries one command line from parsing to an exit status. A parse that yields no request has its
 * answer written at once; a request with a threshold of 0 or more is answered from a stream by
 * answer_threshold, and the rest go through decide before write_decisions prints a row. Usage and
 * input errors are caught here, told on the error stream and returned as kUsageStatus.
 */
#include "decisions/decision_command.hpp"

#include "command/answer_output.hpp"
#include "command/input_file.hpp"
#include "decisions/decision_forms.hpp"
#include "decisions/decision_options.hpp"
#include "decisions/decisions.hpp"
#include "decisions/threshold_stream.hpp"

#include <fstream>
#include <sstream>
#include "command/usage_error.hpp"

namespace bonferroni::cli {

int run_decision_command(Command command, const std::vector<std::string>& args, const Streams& streams) {
  ParsedDecision parsed;
  try {
    parsed = parse_decision_command_line(command, args);
  } catch (const UsageError& error) {
    const std::string_view word = command_word(command);
    streams.err << "bonferroni: " << error.what() << " (see bonferroni " << word << (word.empty() ? "" : " ")
                << "--help)\n";
    return kUsageStatus;
  }
  if (!parsed.request) return write_answer(streams, parsed.answer, kAnsweredStatus);
  const DecisionRequest& request = *parsed.request;
  // Nothing given at a terminal would otherwise look like a program that hangs.
  if (request.reads_standard_input() && streams.in_is_terminal) {
    streams.err << "bonferroni: reading " << (request.statistic == nullptr ? "p-values" : "observations")
                << " from standard input; end with Ctrl+D\n";
    // The read that follows may wait for a long time, so the notice must be out before it.
    streams.err.flush();
  }
  if (request.threshold >= 0) {
    AnswerWriter writer(streams.out);
    try {
      // Both streams are declared outside the branches because `in` points to one of them until
      // answer_threshold returns. Operands are joined one per line, so 0.01 and 0.04 read like a
      // two-line file.
      std::ifstream file;
      std::istringstream operands;
      std::istream* in = streams.in;
      if (!request.reads_standard_input() && request.input.empty()) {
        std::string text;
        for (const std::string& item : request.items) text += item + "\n";
        operands.str(text);
        in = &operands;
      } else if (!request.reads_standard_input()) {
        file = open_input_file(request.input);
        in = &file;
      }
      if (in != nullptr) answer_threshold(request, *in, writer);
    } catch (const InputError& error) {
      streams.err << "bonferroni: " << error.what() << "\n";
      return kUsageStatus;
    }
    return writer.finish(streams, kAnsweredStatus);
  }
  Decisions decisions;
  try {
    decisions = decide(request, input_text(request, streams.in), streams);
  } catch (const InputError& error) {
    streams.err << "bonferroni: " << error.what() << "\n";
    return kUsageStatus;
  }
  // From here on a stop signal ends the answer at a row's end; till now (a
  // read waiting for its input) it ended the program at once.
  if (streams.stop_in_order) streams.stop_in_order();
  // This writer also gets streams.interrupted, which the threshold path does without.
  AnswerWriter writer(streams.out, streams.interrupted);
  write_decisions(request, decisions, streams.out_is_terminal, writer);
  return writer.finish(streams, kAnsweredStatus);
}

}  // namespace bonferroni::cli
