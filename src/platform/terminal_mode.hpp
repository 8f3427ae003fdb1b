// Raw keys on the keyboard terminal: every key reaches the program as typed,
// unechoed, while Ctrl+C still raises SIGINT; the settings found are put back
// on every way out.
#pragma once

#include <termios.h>

namespace bonferroni {

// The settings for raw keys, made from the ones found: no echo, no line
// editing, carriage return kept (it is Enter), no flow control, and the quit,
// suspend, literal-next and discard characters disabled so Ctrl+\, Ctrl+Z,
// Ctrl+V, Ctrl+O and Ctrl+Y arrive as keys.
termios raw_key_settings(const termios& found);

class TerminalMode {
 public:
  // Takes the terminal on `fd` when it is one; otherwise does nothing.
  explicit TerminalMode(int fd);
  ~TerminalMode() { give_back(); }
  TerminalMode(const TerminalMode&) = delete;
  TerminalMode& operator=(const TerminalMode&) = delete;

  // Whether settings were found to put back.
  bool active() const { return active_; }
  const termios& found() const { return found_; }
  int fd() const { return fd_; }

  // Raw keys again, after a stop or after someone else changed the settings.
  void take();
  // The settings as found; idempotent.
  void give_back();

 private:
  int fd_;
  bool active_ = false;
  bool taken_ = false;
  termios found_{};
};

}  // namespace bonferroni
