#include "linux/terminal_mode.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "support/child_process.hpp"

namespace bonferroni {
namespace {

termios cooked() {
  termios t{};
  t.c_iflag = ICRNL | IXON | IXANY | BRKINT | IMAXBEL;
  t.c_oflag = OPOST | ONLCR;
  t.c_cflag = CS8 | CREAD;
  t.c_lflag = ECHO | ECHOE | ECHOK | ICANON | ISIG | IEXTEN;
  t.c_cc[VINTR] = 3;
  t.c_cc[VQUIT] = 0x1C;
  t.c_cc[VSUSP] = 0x1A;
  t.c_cc[VLNEXT] = 0x16;
  t.c_cc[VDISCARD] = 0x0F;
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 5;
  return t;
}

TEST(TerminalModeTest, RawKeySettingsKeepOnlyTheBreakKey) {
  const termios found = cooked();
  const termios raw = raw_key_settings(found);
  EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | IEXTEN), 0u);
  EXPECT_NE(raw.c_lflag & ISIG, 0u);
  EXPECT_EQ(raw.c_iflag & (ICRNL | IXON), 0u);
  EXPECT_EQ(raw.c_cc[VINTR], 3);
  for (int character : {VQUIT, VSUSP, VLNEXT, VDISCARD}) {
    EXPECT_EQ(raw.c_cc[character], _POSIX_VDISABLE) << character;
  }
  EXPECT_EQ(raw.c_cc[VMIN], 1);
  EXPECT_EQ(raw.c_cc[VTIME], 0);
  // Output is left as found: the display sends no line ends of its own.
  EXPECT_EQ(raw.c_oflag, found.c_oflag);
  EXPECT_EQ(raw.c_cflag, found.c_cflag);
  // Where Ctrl+C could not reach the program as a signal, it is a byte too.
  const termios bytes_only = raw_key_settings(found, false);
  EXPECT_EQ(bytes_only.c_lflag & ISIG, 0u);
  EXPECT_EQ(bytes_only.c_cc[VINTR], 3);
}

// A pseudo-terminal stands in for the keyboard terminal.
struct Pty {
  Pty() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0) {
      slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    }
  }
  ~Pty() {
    if (slave >= 0) close(slave);
    if (master >= 0) close(master);
  }
  int master = -1;
  int slave = -1;
};

TEST(TerminalModeTest, TakesTheTerminalAndGivesItBackAsFound) {
  Pty pty;
  if (pty.slave < 0) GTEST_SKIP() << "no pseudo-terminal";
  termios before{};
  ASSERT_EQ(tcgetattr(pty.slave, &before), 0);
  {
    TerminalMode mode(pty.slave);
    ASSERT_TRUE(mode.active());
    // Nothing changes until the platform takes the keys (its signal handlers
    // stand by then).
    termios found{};
    ASSERT_EQ(tcgetattr(pty.slave, &found), 0);
    EXPECT_EQ(std::memcmp(&found, &before, sizeof found), 0);
    mode.take();
    termios during{};
    ASSERT_EQ(tcgetattr(pty.slave, &during), 0);
    EXPECT_EQ(during.c_lflag & (ECHO | ICANON), 0u);
    mode.give_back();
    mode.give_back();
    termios back{};
    ASSERT_EQ(tcgetattr(pty.slave, &back), 0);
    EXPECT_EQ(std::memcmp(&back, &before, sizeof back), 0);
    mode.take();
  }
  termios after{};
  ASSERT_EQ(tcgetattr(pty.slave, &after), 0);
  EXPECT_EQ(std::memcmp(&after, &before, sizeof after), 0);
}

// Started in the background (`bonferroni &`), brought forward later (`fg`):
// from then on Ctrl+C is the terminal's signal again.
TEST(TerminalModeTest, WhetherCtrlCIsASignalIsAskedAgainAtEachTake) {
  Pty pty;
  if (pty.slave < 0) GTEST_SKIP() << "no pseudo-terminal";
  const int status = test_support::in_child([&] {
    // The pty as the controlling terminal of a session of our own, with
    // another group in its foreground; SIGTTOU ignored, so that settings may
    // be changed from the background.
    signal(SIGTTOU, SIG_IGN);
    if (setsid() < 0 || ioctl(pty.slave, TIOCSCTTY, 0) != 0) return 20;
    const pid_t other = fork();
    if (other == 0) {
      setpgid(0, 0);
      pause();
      _exit(0);
    }
    setpgid(other, other);
    if (tcsetpgrp(pty.slave, other) != 0) return 21;
    int result = 0;
    {
      TerminalMode mode(pty.slave);
      mode.take();
      termios taken{};
      tcgetattr(pty.slave, &taken);
      if (mode.break_as_signal() || (taken.c_lflag & ISIG) != 0) result = 22;
      // Brought forward.
      if (tcsetpgrp(pty.slave, getpgrp()) != 0) result = 23;
      mode.take();
      tcgetattr(pty.slave, &taken);
      if (result == 0 && (!mode.break_as_signal() || (taken.c_lflag & ISIG) == 0)) result = 24;
    }
    kill(other, SIGKILL);
    waitpid(other, nullptr, 0);
    return result;
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "22: a signal in the background; 24: still no signal in the foreground";
}

TEST(TerminalModeTest, NoTerminalIsLeftAlone) {
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  TerminalMode mode(pipe_fds[0]);
  EXPECT_FALSE(mode.active());
  close(pipe_fds[0]);
  close(pipe_fds[1]);
}

}  // namespace
}  // namespace bonferroni
