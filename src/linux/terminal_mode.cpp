/*
 * Switches a terminal between raw keys and the settings the constructor read. Raw settings are
 * made from those each time, so taking twice in a row loses nothing, and they are written back
 * only after a take.
 */
#include "linux/terminal_mode.hpp"

#include <unistd.h>

#include <cerrno>

namespace bonferroni {
namespace {

void set_settings(int fd, const termios& settings) {
  // A signal may interrupt the call, so it is repeated; any other error ends the loop.
  while (tcsetattr(fd, TCSANOW, &settings) != 0 && errno == EINTR) {
  }
}

}  // namespace

termios raw_key_settings(const termios& found, bool break_as_signal) {
  termios raw = found;
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  if (break_as_signal) {
    raw.c_lflag |= ISIG;
  } else {
    raw.c_lflag &= ~static_cast<tcflag_t>(ISIG);
  }
  raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP);
  // With line editing off, a read waits for one byte and no timer cuts it short.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  raw.c_cc[VQUIT] = _POSIX_VDISABLE;
  raw.c_cc[VSUSP] = _POSIX_VDISABLE;
#ifdef VDSUSP
  raw.c_cc[VDSUSP] = _POSIX_VDISABLE;
#endif
  raw.c_cc[VLNEXT] = _POSIX_VDISABLE;
  raw.c_cc[VDISCARD] = _POSIX_VDISABLE;
  return raw;
}

TerminalMode::TerminalMode(int fd) : fd_(fd) {
  // For a pipe or file this stays false, and taking or giving back does nothing.
  if (isatty(fd) && tcgetattr(fd, &found_) == 0) active_ = true;
}

void TerminalMode::take() {
  if (!active_) return;
  // Asked anew each time: a program started in the background and brought
  // forward later is in the foreground from then on.
  break_as_signal_ = tcgetpgrp(fd_) == getpgrp();
  set_settings(fd_, raw_key_settings(found_, break_as_signal_));
  taken_ = true;
}

void TerminalMode::give_back() {
  if (!active_ || !taken_) return;
  set_settings(fd_, found_);
  taken_ = false;
}

}  // namespace bonferroni
