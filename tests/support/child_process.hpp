// Cases that need a process of their own (signal handlers, terminal
// settings, the whole Linux platform) run in a forked child, with a
// pseudo-terminal standing in for the user's terminal.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <string>

#include "linux/printer_destination.hpp"

namespace bonferroni {
class LinuxPlatform;
}

namespace bonferroni::test_support {

// Runs `body` in a child and gives its wait status; a child that hangs is
// killed and counts as a failure. `meanwhile` runs in the parent while the
// child runs.
int in_child(const std::function<int()>& body, const std::function<void(pid_t)>& meanwhile = nullptr);

// Everything `fd` gives until its end, or until it has nothing more for a
// descriptor that does not block.
std::string read_all(int fd);

// Whether two sets of terminal settings are the same, byte for byte.
bool same_settings(const termios& one, const termios& other);

// Sets the size a terminal reports.
void set_terminal_size(int fd, int rows, int columns);

// A pseudo-terminal (the keyboard end is the one a program uses) and a pipe
// that can stand in for the display.
struct TestTerminal {
  TestTerminal();
  ~TestTerminal();
  TestTerminal(const TestTerminal&) = delete;
  TestTerminal& operator=(const TestTerminal&) = delete;
  bool ready() const { return keyboard >= 0 && display[0] >= 0; }

  // Runs `body` in a child with the keyboard end as standard input and output,
  // TERM as given (null: unset), no core dumps, once a LinuxPlatform has been
  // built there (printing to `printer`); the child's exit code is what `body`
  // returns.
  int run_platform(const std::function<int(LinuxPlatform&)>& body, const char* term = "xterm",
                   const PrinterDestination& printer = {});
  void set_size(int rows, int columns) { set_terminal_size(keyboard, rows, columns); }
  // The keyboard end's settings now (zeros and a test failure when they
  // cannot be read).
  termios settings() const;
  // What has been written to the terminal so far.
  std::string written();

  int master = -1;
  int keyboard = -1;
  int display[2] = {-1, -1};
};

}  // namespace bonferroni::test_support
