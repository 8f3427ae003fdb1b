#include "linux/spooler.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string_view>

#include "linux/fd_write.hpp"
#include "text/message_text.hpp"

extern char** environ;

namespace bonferroni {
namespace {

constexpr timespec kLookInterval{0, 10'000'000};
constexpr std::size_t kMessageBytes = 4096;

// A descriptor above the three standard ones, so that putting the child's
// standard files in place cannot overwrite another of them.
int above_standard(int fd) {
  if (fd < 0 || fd > STDERR_FILENO) return fd;
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  ::close(fd);
  return moved;
}

// An anonymous memory file: the job sits there whole, so the spooler can take
// its time, an early exit of it raises no SIGPIPE here, and the file offset it
// shares with the child tells how much it read.
class MemoryFile {
 public:
  explicit MemoryFile(const char* name) : fd_(above_standard(::memfd_create(name, MFD_CLOEXEC))) {}
  ~MemoryFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;
  int fd() const { return fd_; }
  std::string text_from_start(std::size_t limit) const {
    std::string text(limit, '\0');
    const ssize_t n = ::pread(fd_, text.data(), limit, 0);
    text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return text;
  }

 private:
  int fd_;
};

std::string name_of(const std::string& program) {
  const std::size_t slash = program.rfind('/');
  return slash == std::string::npos ? program : program.substr(slash + 1);
}

// The child and every process it started in its session, gone and reaped.
void end_child(pid_t child) {
  ::kill(-child, SIGKILL);
  while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
}

// In the child, between fork and exec: async-signal-safe calls only.
[[noreturn]] void become_spooler(const char* program, char* const* argv, int input, int output, int messages,
                                 int report) {
  // A session of its own: no hang-up of the program's terminal and no key's
  // signal reaches the spooler from here on.
  ::setsid();
  // Signals that were sent to the program's process group before that may be
  // pending here (all were blocked across the fork): drop them, and start
  // every signal at its default action, none blocked.
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  for (int signal = 1; signal < NSIG; ++signal) {
    if (signal == SIGKILL || signal == SIGSTOP) continue;
    action.sa_handler = SIG_IGN;
    ::sigaction(signal, &action, nullptr);
    action.sa_handler = SIG_DFL;
    ::sigaction(signal, &action, nullptr);
  }
  ::dup2(input, STDIN_FILENO);
  ::dup2(output, STDOUT_FILENO);
  ::dup2(messages, STDERR_FILENO);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::execve(program, argv, environ);
  const int error = errno;
  [[maybe_unused]] const ssize_t told = ::write(report, &error, sizeof error);
  ::_exit(127);
}

pid_t spawn(const std::string& program, const std::vector<std::string>& arguments, int input,
            int messages, int& error) {
  std::vector<std::string> argv_text;
  argv_text.push_back(name_of(program));
  argv_text.insert(argv_text.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& text : argv_text) argv.push_back(text.data());
  argv.push_back(nullptr);

  const int output = above_standard(::open("/dev/null", O_WRONLY | O_CLOEXEC));
  int report[2];
  if (output < 0 || ::pipe2(report, O_CLOEXEC) != 0) {
    error = errno;
    if (output >= 0) ::close(output);
    return -1;
  }
  report[0] = above_standard(report[0]);
  report[1] = above_standard(report[1]);
  // Without the report pipe a failed exec would pass for a started spooler.
  if (report[0] < 0 || report[1] < 0) {
    error = errno;
    for (const int fd : {output, report[0], report[1]}) {
      if (fd >= 0) ::close(fd);
    }
    return -1;
  }
  sigset_t all;
  sigfillset(&all);
  sigset_t kept;
  ::sigprocmask(SIG_SETMASK, &all, &kept);
  const pid_t child = ::fork();
  if (child == 0) become_spooler(program.c_str(), argv.data(), input, output, messages, report[1]);
  error = errno;
  ::sigprocmask(SIG_SETMASK, &kept, nullptr);
  ::close(output);
  ::close(report[1]);
  if (child > 0) {
    // The report pipe closes at the exec; an error number on it means the
    // exec failed.
    int exec_error = 0;
    ssize_t n;
    while ((n = ::read(report[0], &exec_error, sizeof exec_error)) < 0 && errno == EINTR) {
    }
    if (n == static_cast<ssize_t>(sizeof exec_error)) {
      while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
      }
      error = exec_error;
      ::close(report[0]);
      return -1;
    }
  }
  ::close(report[0]);
  return child;
}

std::string with_messages(std::string reason, const MemoryFile& messages) {
  const std::string said = one_line_text(messages.text_from_start(kMessageBytes));
  if (!said.empty()) reason += ": " + said;
  return reason;
}

}  // namespace

HandOver hand_over(const std::string& program, const std::vector<std::string>& arguments,
                   std::span<const std::uint8_t> job, std::chrono::milliseconds bound,
                   const KeepWaiting& keep_waiting) {
  // The program's path comes from PATH: for the user, on one line and with no
  // byte that could act on the terminal.
  const std::string name = one_line_text(name_of(program), PATH_MAX, Blanks::kKept);
  MemoryFile input("bonferroni-print-job");
  MemoryFile messages("bonferroni-spooler-messages");
  if (input.fd() < 0 || messages.fd() < 0 ||
      !write_all(input.fd(), std::string_view(reinterpret_cast<const char*>(job.data()), job.size())) ||
      ::lseek(input.fd(), 0, SEEK_SET) != 0) {
    return {false, std::string("the job could not be prepared: ") + std::strerror(errno)};
  }
  int error = 0;
  const pid_t child = spawn(program, arguments, input.fd(), messages.fd(), error);
  if (child < 0) return {false, one_line_text(program, PATH_MAX, Blanks::kKept) + " could not be started: " + std::strerror(error)};

  const auto deadline = std::chrono::steady_clock::now() + bound;
  int status = 0;
  for (;;) {
    const pid_t ended = ::waitpid(child, &status, WNOHANG);
    if (ended == child) break;
    if (ended < 0 && errno != EINTR) {
      const int lost = errno;
      end_child(child);
      return {false, name + " could not be followed: " + std::strerror(lost)};
    }
    if (!keep_waiting()) {
      end_child(child);
      return {false, with_messages("the program was ended before " + name + " had finished", messages)};
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      end_child(child);
      const auto seconds = std::chrono::duration_cast<std::chrono::duration<double>>(bound).count();
      char text[64];
      std::snprintf(text, sizeof text, " did not finish within %g s", seconds);
      return {false, with_messages(name + text, messages)};
    }
    ::nanosleep(&kLookInterval, nullptr);
  }
  if (WIFSIGNALED(status)) {
    return {false, with_messages(name + " was ended by signal " + std::to_string(WTERMSIG(status)) + " (" +
                                     strsignal(WTERMSIG(status)) + ")",
                                 messages)};
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return {false, with_messages(name + " refused the job (exit status " + std::to_string(WEXITSTATUS(status)) + ")",
                                 messages)};
  }
  const off_t read = ::lseek(input.fd(), 0, SEEK_CUR);
  if (read < 0 || static_cast<std::size_t>(read) < job.size()) {
    return {false, with_messages(name + " ended without reading the whole job (" +
                                     std::to_string(read < 0 ? 0 : read) + " of " + std::to_string(job.size()) +
                                     " bytes)",
                                 messages)};
  }
  return {true, {}};
}

}  // namespace bonferroni
