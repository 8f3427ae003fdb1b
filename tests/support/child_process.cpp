/*
 * Gives tests a process and a terminal of their own. A body runs in a forked child and reports
 * through its exit code, while the parent polls for its end; the terminal fixture builds on this
 * by putting its keyboard end under the child's standard streams, and the parent reads what was
 * written from the master end.
 */
#include "support/child_process.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "linux/linux_platform.hpp"

namespace bonferroni::test_support {

int in_child(const std::function<int()>& body, const std::function<void(pid_t)>& meanwhile) {
  const pid_t child = fork();
  if (child == 0) _exit(body());
  if (meanwhile) meanwhile(child);
  // The 20 seconds begin only after meanwhile has returned, so time spent there does not count
  // against the child.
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
  // An error ends the loop just as end of file does; that is how a non-blocking descriptor with
  // nothing waiting stops it.
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
  return text;
}

void set_terminal_size(int fd, int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(fd, TIOCSWINSZ, &size);
}

TestTerminal::TestTerminal() {
  master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0) {
    keyboard = open(ptsname(master), O_RDWR | O_NOCTTY);
  }
  // Marking both ends -1 makes ready() false and keeps the destructor from closing descriptors
  // that were never opened.
  if (pipe(display) != 0) display[0] = display[1] = -1;
}

TestTerminal::~TestTerminal() {
  for (int fd : {keyboard, master, display[0], display[1]}) {
    if (fd >= 0) close(fd);
  }
}

int TestTerminal::run_platform(const std::function<int(LinuxPlatform&)>& body, const char* term,
                               const PrinterDestination& printer) {
  return in_child([&] {
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    if (term) {
      setenv("TERM", term, 1);
    } else {
      unsetenv("TERM");
    }
    // The streams and TERM are set before the platform is built, so its constructor already finds
    // them. As a local, the platform is destroyed before the child leaves through _exit.
    if (dup2(keyboard, STDIN_FILENO) < 0 || dup2(keyboard, STDOUT_FILENO) < 0) return 30;
    LinuxPlatform platform(printer);
    return body(platform);
  });
}

termios TestTerminal::settings() const {
  termios now{};
  if (tcgetattr(keyboard, &now) != 0) ADD_FAILURE() << "the keyboard's settings cannot be read";
  return now;
}

bool same_settings(const termios& one, const termios& other) { return std::memcmp(&one, &other, sizeof one) == 0; }

std::string TestTerminal::written() {
  // The keyboard end is still open in this process, so a blocking read would wait for more instead
  // of ending. Reading also consumes the text: a second call gives only what came since.
  fcntl(master, F_SETFL, O_NONBLOCK);
  return read_all(master);
}

}  // namespace bonferroni::test_support
