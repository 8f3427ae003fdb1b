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
// Stopped in order by a signal (Ctrl+C, SIGTERM, SIGHUP), as the page's break:
// the process then dies of the signal.
inline constexpr int kStoppedStatus = 130;

struct Streams {
  std::ostream& out;
  std::ostream& err;
  bool err_is_terminal = false;  // the progress bar needs a terminal
  // Whether Ctrl+C (or SIGTERM, SIGHUP) has come: the table stops, its
  // progress line is blanked, and the status is 130; rows written stay
  // whole. Empty: never.
  std::function<bool()> interrupted = {};
  std::istream* in = nullptr;    // the values of a decision, when no file names them
  bool out_is_terminal = false;  // a table's own rows are then shown without control bytes
  // Called as a decision's answer starts: from then on `interrupted` can say
  // yes (before, a signal ends the process at once, even in a read that
  // waits for input). Empty: nothing to call.
  std::function<void()> stop_in_order = {};
  bool in_is_terminal = false;  // a decision waiting for typed values says so on standard error
};

}  // namespace bonferroni::cli
