// Where a command's answer goes, and the statuses it exits with.
#pragma once

#include <functional>
#include <istream>
#include <ostream>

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

}  // namespace bonferroni::cli
