#include "linux/signals.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "linux/linux_platform.hpp"
#include "linux/terminal_display.hpp"
#include "linux/terminal_mode.hpp"
#include "support/child_process.hpp"
#include "support/temp_folder.hpp"

namespace bonferroni {
namespace {

using test_support::in_child;
using test_support::read_all;
using test_support::TestTerminal;

// The handlers belong to the whole process, so every case runs in a child of
// its own.

// The keyboard has the settings it was found with, and the reset text was the
// last the display got.
void expect_terminal_given_back(TestTerminal& terminal, const termios& found) {
  const termios after = terminal.settings();
  EXPECT_TRUE(test_support::same_settings(after, found)) << "the keyboard settings were not put back";
  EXPECT_TRUE(terminal.written().ends_with(kXtermCursorCodes.reset_text));
}


TEST(SignalsTest, AClosedPipeMakesTheWriteFailInsteadOfKillingAndTheDispositionIsPutBack) {
  const int status = in_child([] {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return 10;
    close(pipe_fds[0]);
    {
      SignalHandlers handlers(CrashRestore{});
      if (write(pipe_fds[1], "x", 1) != -1 || errno != EPIPE) return 11;
    }
    struct sigaction now{};
    sigaction(SIGPIPE, nullptr, &now);
    return now.sa_handler == SIG_DFL ? 0 : 12;
  });
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

int crash_on_purpose(int signal) {
  raise(signal);
  return 0;
}

// Deep enough to run out of any stack: each frame holds a buffer the compiler
// must keep.
int run_out_of_stack(int depth, int stop_at) {
  volatile char frame[4096];
  frame[0] = static_cast<char>(depth);
  if (depth == stop_at) return frame[0];
  return run_out_of_stack(depth + 1, stop_at) + frame[0];
}

TEST(SignalsTest, ACrashGivesTheTerminalBackAndDiesOfItsSignal) {
  const struct {
    const char* name;
    int signal;
    std::function<int()> crash;
  } cases[] = {
      {"segmentation fault", SIGSEGV, [] { return crash_on_purpose(SIGSEGV); }},
      {"bus error", SIGBUS, [] { return crash_on_purpose(SIGBUS); }},
      {"arithmetic", SIGFPE, [] { return crash_on_purpose(SIGFPE); }},
      {"abort", SIGABRT, []() -> int { abort(); }},
      {"illegal instruction", SIGILL, [] { return crash_on_purpose(SIGILL); }},
      // The handler cannot run on the stack that ran out.
      {"stack exhausted", SIGSEGV, [] {
         volatile int never = -1;
         return run_out_of_stack(0, never);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestTerminal terminal;
    if (!terminal.ready()) GTEST_SKIP() << "no pseudo-terminal";
    const termios found = terminal.settings();
    const int status = in_child([&] {
      close(terminal.display[0]);
      TerminalMode mode(terminal.keyboard);
      SignalHandlers handlers(CrashRestore{mode.fd(), mode.active(), mode.found(), terminal.display[1],
                                           kLinuxConsoleCursorCodes.reset_text});
      mode.take();
      return c.crash();
    });
    close(terminal.display[1]);
    terminal.display[1] = -1;
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), c.signal);
    EXPECT_EQ(read_all(terminal.display[0]), kLinuxConsoleCursorCodes.reset_text);
    const termios after = terminal.settings();
    EXPECT_TRUE(test_support::same_settings(after, found));
  }
}

TEST(SignalsTest, TheWaitNeverSleepsThroughASignal) {
  // A signal noted before the wait: it returns at once instead of blocking.
  int status = in_child([] {
    SignalHandlers handlers(CrashRestore{});
    raise(SIGWINCH);
    if (poll_unless_signalled(nullptr, 0, nullptr) != -1 || errno != EINTR) return 10;
    return take_signal_events(kRedrawEvent) == kRedrawEvent ? 0 : 11;
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  // A signal that comes while it waits wakes it (one that comes just before is
  // noted and ends the wait the same way).
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  status = in_child(
      [&] {
        close(ready[0]);
        SignalHandlers handlers(CrashRestore{});
        [[maybe_unused]] const ssize_t told = write(ready[1], "r", 1);
        if (poll_unless_signalled(nullptr, 0, nullptr) != -1 || errno != EINTR) return 10;
        return take_signal_events(kTerminateEvent) == kTerminateEvent ? 0 : 11;
      },
      [&](pid_t child) {
        close(ready[1]);
        char byte = 0;
        if (read(ready[0], &byte, 1) == 1) {
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
          kill(child, SIGTERM);
        }
        close(ready[0]);
      });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(SignalsTest, EverySignalThatEndsTheProcessGivesTheTerminalBackFirst) {
  const struct {
    const char* name;
    int signal;
  } cases[] = {
      {"quit", SIGQUIT},           {"cpu limit", SIGXCPU},      {"file size limit", SIGXFSZ},
      {"user 1", SIGUSR1},         {"user 2", SIGUSR2},         {"alarm", SIGALRM},
      {"virtual alarm", SIGVTALRM}, {"profiling", SIGPROF},     {"poll", SIGPOLL},
      {"power", SIGPWR},           {"stack fault", SIGSTKFLT},  {"first real-time", SIGRTMIN},
      {"last real-time", SIGRTMAX}, {"terminate", SIGTERM},     {"hang-up", SIGHUP},
      // Raised by an instruction, these cannot wait for the platform to look.
      {"trap", SIGTRAP},           {"bad system call", SIGSYS},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestTerminal terminal;
    if (!terminal.ready()) GTEST_SKIP() << "no pseudo-terminal";
    const termios found = terminal.settings();
    const int status = terminal.run_platform([&](LinuxPlatform& platform) {
      termios taken{};
      tcgetattr(STDIN_FILENO, &taken);
      if ((taken.c_lflag & ECHO) != 0) return 31;  // the platform did not take the keyboard
      raise(c.signal);
      // The program's next look at the break key acts on what arrived.
      platform.break_pending();
      return 32;
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    EXPECT_EQ(WTERMSIG(status), c.signal);
    expect_terminal_given_back(terminal, found);
  }
}

TEST(SignalsTest, ASignalEndsTheProgramWhileAPrinterKeepsItsBytesWaiting) {
  TestTerminal terminal;
  if (!terminal.ready()) GTEST_SKIP() << "no pseudo-terminal";
  const test_support::TempFolder folder("stuck-printer");
  const std::string fifo = folder.path() / "lp";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Held open and never read: the printer takes bytes until the pipe is full.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  const termios found = terminal.settings();
  const int status = terminal.run_platform(
      [](LinuxPlatform& platform) {
        std::thread ender([] {
          std::this_thread::sleep_for(std::chrono::milliseconds(500));
          kill(getpid(), SIGTERM);
        });
        ender.detach();
        for (int i = 0; i < (1 << 22); ++i) {
          if (platform.printer_write('x') != PrinterStatus::kOk) return 33;
        }
        return 34;
      },
      "xterm", PrinterDestination{PrinterDestination::Kind::kDevice, fifo});
  close(reader);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  expect_terminal_given_back(terminal, found);
}

// The signal that starts the end still gives the spooler its chance (the job
// may yet go, or say why not); a second one while it hangs ends the wait.
TEST(SignalsTest, ASecondRequestToEndCutsTheWaitForAHangingSpoolerAndTheCopyIsKept) {
  TestTerminal terminal;
  if (!terminal.ready()) GTEST_SKIP() << "no pseudo-terminal";
  const test_support::TempFolder folder("hanging-spooler");
  const std::string dir = folder.path();
  ASSERT_EQ(mkdir((dir + "/bin").c_str(), 0700), 0);
  {
    std::ofstream lp(dir + "/bin/lp");
    lp << "#!/bin/sh\nexec /bin/sleep 1000\n";
  }
  ASSERT_EQ(chmod((dir + "/bin/lp").c_str(), 0700), 0);
  // The platform's printer takes the spooler from PATH and keeps copies under
  // XDG_STATE_HOME, as they are when it is built in the child.
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  const char* state = std::getenv("XDG_STATE_HOME");
  const std::string found_state = state ? state : "";
  setenv("PATH", (dir + "/bin").c_str(), 1);
  setenv("XDG_STATE_HOME", (dir + "/state").c_str(), 1);
  const auto started = std::chrono::steady_clock::now();
  const int status = terminal.run_platform(
      [&](LinuxPlatform& platform) {
        const int notices = open((dir + "/notices").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (notices < 0 || dup2(notices, STDERR_FILENO) < 0) return 35;
        if (platform.printer_write('x') != PrinterStatus::kOk) return 33;
        std::thread again([] {
          std::this_thread::sleep_for(std::chrono::milliseconds(500));
          kill(getpid(), SIGTERM);
        });
        again.detach();
        raise(SIGTERM);
        platform.break_pending();
        return 34;
      },
      "xterm", PrinterDestination{PrinterDestination::Kind::kStandard, dir + "/no-lp0"});
  const auto took = std::chrono::steady_clock::now() - started;
  setenv("PATH", path.c_str(), 1);
  if (state) {
    setenv("XDG_STATE_HOME", found_state.c_str(), 1);
  } else {
    unsetenv("XDG_STATE_HOME");
  }
  const std::string told = test_support::read_file(dir + "/notices");
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  // Far below the spooler's 10 s bound.
  EXPECT_LT(took, std::chrono::seconds(5));
  EXPECT_NE(told.find("the program was ended before lp had finished; its text is kept in " + dir + "/state/"),
            std::string::npos)
      << told;
}

TEST(SignalsTest, AStopFromOutsideStopsAsSigtstpWithTheTerminalGivenBack) {
  TestTerminal terminal;
  if (!terminal.ready()) GTEST_SKIP() << "no pseudo-terminal";
  const termios found = terminal.settings();
  int stopped_by = 0;
  bool given_back = false;
  const int status = test_support::in_child(
      [&] {
        // A group of its own whose parent is in the session: not orphaned,
        // so the kernel does not drop a stop from the terminal.
        setpgid(0, 0);
        if (dup2(terminal.keyboard, STDIN_FILENO) < 0 || dup2(terminal.keyboard, STDOUT_FILENO) < 0) return 30;
        setenv("TERM", "xterm", 1);
        LinuxPlatform platform;
        raise(SIGTSTP);
        platform.break_pending();  // stops here, and goes on once continued
        termios again{};
        tcgetattr(STDIN_FILENO, &again);
        return (again.c_lflag & ECHO) == 0 ? 0 : 31;  // the keys taken again
      },
      [&](pid_t child) {
        siginfo_t info{};
        if (waitid(P_PID, static_cast<id_t>(child), &info, WSTOPPED | WEXITED | WNOWAIT) != 0) return;
        if (info.si_code != CLD_STOPPED) return;
        stopped_by = info.si_status;
        termios during{};
        given_back = tcgetattr(terminal.keyboard, &during) == 0 && test_support::same_settings(during, found);
        kill(child, SIGCONT);
      });
  EXPECT_EQ(stopped_by, SIGTSTP);
  EXPECT_TRUE(given_back) << "the keyboard was raw while the program was stopped";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The command line's stop: noted from the start for a table; for a
// decision, the signal's own end until its answer starts, noted after. What
// is noted says which signal to die of; ignored signals stay ignored, and the
// dispositions found come back.
TEST(SignalsTest, TheStopWatchNotesTheStopSignalsFromWhereItIsTold) {
  const struct {
    const char* name;
    StopSignalWatch::From from;
    bool in_order;  // stop_in_order called before the signal
    int signal;
    int noted;      // what stop_signal says; 0: the signal ended the process
  } cases[] = {
      {"table, SIGINT", StopSignalWatch::From::kStart, false, SIGINT, SIGINT},
      {"table, SIGTERM", StopSignalWatch::From::kStart, false, SIGTERM, SIGTERM},
      {"table, SIGHUP", StopSignalWatch::From::kStart, false, SIGHUP, SIGHUP},
      {"decision reading, SIGTERM", StopSignalWatch::From::kStopInOrder, false, SIGTERM, 0},
      {"decision reading, SIGINT", StopSignalWatch::From::kStopInOrder, false, SIGINT, 0},
      {"decision writing, SIGTERM", StopSignalWatch::From::kStopInOrder, true, SIGTERM, SIGTERM},
      {"decision writing, SIGINT", StopSignalWatch::From::kStopInOrder, true, SIGINT, SIGINT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int status = in_child([&] {
      signal(SIGINT, SIG_DFL);
      {
        const StopSignalWatch watch(c.from);
        if (c.in_order) StopSignalWatch::stop_in_order();
        if (StopSignalWatch::stop_asked()) return 90;
        raise(c.signal);
        if (!StopSignalWatch::stop_asked()) return 91;
        if (StopSignalWatch::stop_signal() != c.noted) return 92;
      }
      struct sigaction after {};
      sigaction(c.signal, nullptr, &after);
      return after.sa_handler == SIG_DFL ? 0 : 93;
    });
    if (c.noted == 0) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << "wait status " << status;
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    }
  }
  // Found ignored (nohup, a background job), it stays ignored.
  const int ignored = in_child([] {
    signal(SIGHUP, SIG_IGN);
    const StopSignalWatch watch(StopSignalWatch::From::kStart);
    raise(SIGHUP);
    return StopSignalWatch::stop_asked() ? 1 : 0;
  });
  EXPECT_TRUE(WIFEXITED(ignored) && WEXITSTATUS(ignored) == 0) << "wait status " << ignored;
}

TEST(SignalsTest, OnceTheEndHasBegunAFloodOfBreaksCannotChangeItsStatus) {
  TestTerminal terminal;
  if (!terminal.ready()) GTEST_SKIP() << "no pseudo-terminal";
  const int status = terminal.run_platform([](LinuxPlatform& platform) {
    platform.restore();
    // Every Ctrl+C that still arrives while the process ends.
    for (int i = 0; i < 100; ++i) raise(SIGINT);
    return 130;
  });
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 130);
}

}  // namespace
}  // namespace bonferroni
