// The power command's line, read from its rows of the option table
// (command/option_table.cpp): every value arrives as text and is checked
// here, so each refusal names the option and what it takes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "planning/planning_request.hpp"

namespace bonferroni::cli {

// A request, or the text that answers --help or --version.
struct ParsedPlanning {
  std::optional<PlanningRequest> request;
  std::string answer;
};

// The arguments after "power". Throws UsageError.
ParsedPlanning parse_planning_command_line(const std::vector<std::string>& args);

}  // namespace bonferroni::cli
