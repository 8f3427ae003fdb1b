#include "decisions/decision_command.hpp"

#include "command/answer_output.hpp"
#include "decisions/decision_forms.hpp"
#include "decisions/decision_options.hpp"
#include "decisions/decisions.hpp"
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
  Decisions decisions;
  try {
    decisions = decide(request, input_text(request, streams.in));
  } catch (const InputError& error) {
    streams.err << "bonferroni: " << error.what() << "\n";
    return kUsageStatus;
  }
  AnswerWriter writer(streams.out);
  write_decisions(request, decisions, streams.out_is_terminal, writer);
  return writer.finish(streams, kAnsweredStatus);
}

}  // namespace bonferroni::cli
