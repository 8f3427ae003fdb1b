// The command line beside the page: it answers on standard output and exits,
// and never touches the terminal's modes, the speaker or the printer.
#pragma once

#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace bonferroni::cli {

inline constexpr int kAnsweredStatus = 0;
// A value could not be given: its cell shows why.
inline constexpr int kValueFailedStatus = 1;
// The answer could not be written to standard output.
inline constexpr int kWriteFailedStatus = 1;
// A command line the program does not take, or a bad printer destination for
// the page.
inline constexpr int kUsageStatus = 2;

struct Streams {
  std::ostream& out;
  std::ostream& err;
  bool err_is_terminal = false;  // the progress bar needs a terminal
  // Whether Ctrl+C has been pressed: the table stops, its progress line is
  // blanked, nothing is answered and the status is 130. Empty: never.
  std::function<bool()> interrupted = {};
  std::istream* in = nullptr;    // the values of a decision, when no file names them
  bool out_is_terminal = false;  // a table's own rows are then shown without control bytes
};

// `args` without the program's name; returns the exit status.
int run_command_line(const std::vector<std::string>& args, Streams streams);

// Whether the command stops in order at Ctrl+C (a table, through
// `interrupted`). A decision is a filter that may wait for its input: Ctrl+C
// ends it as it ends any filter.
bool stops_in_order_at_break(const std::vector<std::string>& args);

}  // namespace bonferroni::cli
