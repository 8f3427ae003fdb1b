// A decision command: read the values, decide, write the answer.
#pragma once

#include <string>
#include <vector>

#include "command/streams.hpp"
#include "command/option_table.hpp"
#include "decisions/decision_request.hpp"

namespace bonferroni::cli {

// `args` without the program's name and the command's word; returns the exit status.
int run_decision_command(Command command, const std::vector<std::string>& args, const Streams& streams);

}  // namespace bonferroni::cli
