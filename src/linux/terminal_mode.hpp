// Raw keys on the keyboard terminal: every key reaches the program as typed,
// unechoed, while Ctrl+C still raises SIGINT; the settings found are put back
// on every way out.
#pragma once

#include <termios.h>
#include <unistd.h>

namespace bonferroni {

// The settings for raw keys, made from the ones found: no echo, no line
// editing, carriage return kept (it is Enter), no flow control, and the quit,
// suspend, literal-next and discard characters disabled so Ctrl+\, Ctrl+Z,
// Ctrl+V, Ctrl+O and Ctrl+Y arrive as keys. With `break_as_signal` the
// interrupt character (Ctrl+C) still raises SIGINT; without it, it arrives as
// a byte too.
termios raw_key_settings(const termios& found, bool break_as_signal = true);

class TerminalMode {
 public:
  static constexpr unsigned char kCtrlC = 3;
  // Reads the settings of the terminal on `fd` when it is one, changing
  // nothing yet: `take` sets raw keys, once the signal handlers that put the
  // settings back stand.
  explicit TerminalMode(int fd);
  ~TerminalMode() { give_back(); }
  TerminalMode(const TerminalMode&) = delete;
  TerminalMode& operator=(const TerminalMode&) = delete;

  // Whether settings were found to put back.
  bool active() const { return active_; }
  // Whether Ctrl+C on this terminal raises SIGINT for this program: only when
  // the terminal is its controlling terminal and the program is in the
  // foreground there (not so under setsid, where the kernel would signal
  // another session). Otherwise Ctrl+C is read as `break_byte`. Decided at
  // each `take`.
  bool break_as_signal() const { return break_as_signal_; }
  unsigned char break_byte() const {
    return found_.c_cc[VINTR] != _POSIX_VDISABLE ? found_.c_cc[VINTR] : kCtrlC;
  }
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
  bool break_as_signal_ = true;
  termios found_{};
};

}  // namespace bonferroni
