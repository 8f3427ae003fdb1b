// The decisions' lines read from their rows of the option table
// (command/option_table.cpp): `bonferroni adjust` and a statistic's
// observations.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "command/option_table.hpp"
#include "decisions/decision_request.hpp"

namespace bonferroni::cli {

// A request, or the text that answers --help or --version.
struct ParsedDecision {
  std::optional<DecisionRequest> request;
  std::string answer;
};

// The arguments of `command` (kObserved or kAdjust), after the program's name
// and the command's word. Throws UsageError.
ParsedDecision parse_decision_command_line(Command command, const std::vector<std::string>& args);

}  // namespace bonferroni::cli
