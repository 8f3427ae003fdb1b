#include "platform/signals.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "platform/linux_platform.hpp"
#include "platform/terminal_display.hpp"
#include "platform/terminal_mode.hpp"

namespace bonferroni {
namespace {

// The handlers belong to the whole process, so every case runs in a child of
// its own. The result is the child's wait status; a child that hangs is
// killed and counts as a failure.
// `meanwhile` runs in the parent while the child runs.
int in_child(const std::function<int()>& body,
             const std::function<void(pid_t)>& meanwhile = nullptr) {
  const pid_t child = fork();
  if (child == 0) _exit(body());
  if (meanwhile) meanwhile(child);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      ADD_FAILURE() << "the child hung";
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return status;
}

std::string read_all(int fd) {
  std::string text;
  char buffer[256];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
  return text;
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

// A pseudo-terminal stands in for the keyboard, a pipe for the display.
struct CrashTerminal {
  CrashTerminal() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0) {
      keyboard = open(ptsname(master), O_RDWR | O_NOCTTY);
    }
    if (pipe(display) != 0) display[0] = display[1] = -1;
  }
  ~CrashTerminal() {
    for (int fd : {keyboard, master, display[0], display[1]}) {
      if (fd >= 0) close(fd);
    }
  }
  bool ready() const { return keyboard >= 0 && display[0] >= 0; }
  int master = -1;
  int keyboard = -1;
  int display[2] = {-1, -1};
};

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
    CrashTerminal terminal;
    if (!terminal.ready()) GTEST_SKIP() << "no pseudo-terminal";
    termios found{};
    ASSERT_EQ(tcgetattr(terminal.keyboard, &found), 0);
    const int status = in_child([&] {
      close(terminal.display[0]);
      TerminalMode mode(terminal.keyboard);
      SignalHandlers handlers(CrashRestore{mode.fd(), mode.active(), mode.found(), terminal.display[1],
                                           kLinuxConsoleCursorCodes.reset_text});
      return c.crash();
    });
    close(terminal.display[1]);
    terminal.display[1] = -1;
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), c.signal);
    EXPECT_EQ(read_all(terminal.display[0]), kLinuxConsoleCursorCodes.reset_text);
    termios after{};
    ASSERT_EQ(tcgetattr(terminal.keyboard, &after), 0);
    EXPECT_EQ(std::memcmp(&after, &found, sizeof after), 0);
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

// The whole Linux platform on a pseudo-terminal as standard input and output,
// in a child; `body` runs once the platform has taken the terminal.
struct PlatformOnTerminal : CrashTerminal {
  int run(const std::function<int(LinuxPlatform&)>& body) {
    return in_child([&] {
      const rlimit no_core{0, 0};
      setrlimit(RLIMIT_CORE, &no_core);
      setenv("TERM", "xterm", 1);
      if (dup2(keyboard, STDIN_FILENO) < 0 || dup2(keyboard, STDOUT_FILENO) < 0) return 30;
      LinuxPlatform platform;
      return body(platform);
    });
  }
  // What the platform wrote to the terminal.
  std::string written() {
    fcntl(master, F_SETFL, O_NONBLOCK);
    return read_all(master);
  }
};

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
    PlatformOnTerminal terminal;
    if (!terminal.ready()) GTEST_SKIP() << "no pseudo-terminal";
    termios found{};
    ASSERT_EQ(tcgetattr(terminal.keyboard, &found), 0);
    const int status = terminal.run([&](LinuxPlatform& platform) {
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
    termios after{};
    ASSERT_EQ(tcgetattr(terminal.keyboard, &after), 0);
    EXPECT_EQ(std::memcmp(&after, &found, sizeof after), 0) << "the keyboard settings were not put back";
    EXPECT_TRUE(terminal.written().ends_with(kXtermCursorCodes.reset_text));
  }
}

TEST(SignalsTest, OnceTheEndHasBegunAFloodOfBreaksCannotChangeItsStatus) {
  PlatformOnTerminal terminal;
  if (!terminal.ready()) GTEST_SKIP() << "no pseudo-terminal";
  const int status = terminal.run([](LinuxPlatform& platform) {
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
