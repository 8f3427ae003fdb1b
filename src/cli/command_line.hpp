// The command line beside the page: it answers on standard output and exits,
// and never touches the terminal's modes, the speaker or the printer.
#pragma once

#include <string>
#include <vector>

#include "command/streams.hpp"

namespace bonferroni::cli {

// `args` without the program's name; returns the exit status.
int run_command_line(const std::vector<std::string>& args, Streams streams);

// Whether the command stops in order at Ctrl+C (a table, through
// `interrupted`). A decision is a filter that may wait for its input: Ctrl+C
// ends it as it ends any filter.
bool stops_in_order_at_break(const std::vector<std::string>& args);

}  // namespace bonferroni::cli
