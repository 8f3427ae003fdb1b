#include "cli/command_line.hpp"

#include <algorithm>
#include <string_view>

#include "command/answer_output.hpp"
#include "command/names.hpp"
#include "command/option_table.hpp"
#include "command/usage_error.hpp"
#include "comparisons/comparison_command.hpp"
#include "completion/completion.hpp"
#include "decisions/decision_command.hpp"
#include "planning/planning_command.hpp"
#include "tables/table_command.hpp"
#include "tables/table_options.hpp"

namespace bonferroni::cli {
namespace {

// A statistic's line: a table of critical values, or the decisions on its
// observations when it names them.
int run_statistic(const std::vector<std::string>& args, const Streams& streams) {
  if (asks_for_observations(args)) return run_decision_command(Command::kObserved, args, streams);
  Parsed parsed;
  try {
    parsed = parse_table_command_line(args);
  } catch (const UsageError& error) {
    streams.err << "bonferroni: " << error.what() << " (see bonferroni --help)\n";
    return kUsageStatus;
  }
  if (!parsed.request) return write_answer(streams, parsed.answer, kAnsweredStatus);
  return run_table_command(*parsed.request, streams);
}

int run_adjust(const std::vector<std::string>& args, const Streams& streams) {
  return run_decision_command(Command::kAdjust, args, streams);
}

int run_tukey(const std::vector<std::string>& args, const Streams& streams) {
  return run_comparison_command(Command::kTukey, args, streams);
}

int run_dunnett(const std::vector<std::string>& args, const Streams& streams) {
  return run_comparison_command(Command::kDunnett, args, streams);
}

int run_pairwise(const std::vector<std::string>& args, const Streams& streams) {
  return run_comparison_command(Command::kPairwise, args, streams);
}

// The commands chosen by their first word, given after it; a line whose first
// word is none of them is a statistic's (the statistic may follow options).
struct FirstWord {
  std::string_view word;
  int (*run)(const std::vector<std::string>& args, const Streams& streams);
};
constexpr FirstWord kFirstWords[] = {
    {"adjust", run_adjust},
    {"power", run_planning_command},
    {"tukey", run_tukey},
    {"dunnett", run_dunnett},
    {"pairwise", run_pairwise},
};

const FirstWord* first_word_of(const std::vector<std::string>& args) {
  if (args.empty()) return nullptr;
  const auto found = std::find_if(std::begin(kFirstWords), std::end(kFirstWords),
                                  [&](const FirstWord& entry) { return same_name(args.front(), entry.word); });
  return found == std::end(kFirstWords) ? nullptr : found;
}

// The build asks for the shells' completion scripts: taken only alone, and an
// option of no command, so --help, the nearest-option hint and the checks of
// the options never see it.
bool asks_for_completion(const std::vector<std::string>& args) {
  return args.size() == 2 && args[0] == "--completion";
}

}  // namespace

bool stops_in_order_at_break(const std::vector<std::string>& args) {
  return first_word_of(args) == nullptr && !asks_for_observations(args);
}

int run_command_line(const std::vector<std::string>& args, Streams streams) {
  if (asks_for_completion(args)) {
    try {
      return write_answer(streams, completion_script(args[1]), kAnsweredStatus);
    } catch (const UsageError& error) {
      streams.err << "bonferroni: " << error.what() << " (see bonferroni --help)\n";
      return kUsageStatus;
    }
  }
  if (const FirstWord* command = first_word_of(args)) {
    return command->run(std::vector<std::string>(args.begin() + 1, args.end()), streams);
  }
  return run_statistic(args, streams);
}

}  // namespace bonferroni::cli
