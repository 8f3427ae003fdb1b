#include "platform/printer_device.hpp"

#include <fcntl.h>
#include <linux/lp.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <utility>

extern char** environ;

namespace bonferroni {
namespace {

constexpr const char* kSpoolerName = "lp";

bool write_all(int fd, const std::uint8_t* bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t written = ::write(fd, bytes, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
  return true;
}

// Hands the job to the spooler on its standard input and tells whether it took
// it (started and ended with status 0). The bytes sit in an anonymous memory
// file, so the spooler can take its time and an early exit of it cannot raise
// SIGPIPE here.
bool submit_job(const std::string& spooler, const std::vector<std::uint8_t>& job) {
  const int input = ::memfd_create("bonferroni-print-job", MFD_CLOEXEC);
  if (input < 0) return false;
  if (!write_all(input, job.data(), job.size()) || ::lseek(input, 0, SEEK_SET) != 0) {
    ::close(input);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  // Quiet (no job number printed), and raw: the bytes reach the printer
  // untranslated, as they would through the port.
  std::string name = kSpoolerName;
  std::string quiet = "-s";
  std::string option = "-o";
  std::string raw = "raw";
  char* argv[] = {name.data(), quiet.data(), option.data(), raw.data(), nullptr};
  // The spooler starts with the signals as a program expects them: none
  // blocked, and SIGPIPE, which this program ignores, back to its default.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t child = 0;
  // The program was found on the search path already; its path is absolute.
  const int spawned = ::posix_spawn(&child, spooler.c_str(), &actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  ::close(input);
  if (spawned != 0) return false;
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

std::string process_search_path() {
  const char* path = std::getenv("PATH");
  return path != nullptr ? std::string(path) : std::string("/usr/bin:/bin");
}

PrinterStatus status_from_port_report(int status_byte) {
  if ((status_byte & LP_POUTPA) != 0) return PrinterStatus::kOutOfPaper;
  if ((status_byte & LP_PSELECD) == 0) return PrinterStatus::kNotReady;
  if ((status_byte & LP_PERRORP) == 0) return PrinterStatus::kFault;
  return PrinterStatus::kIoError;
}

std::optional<PrinterStatus> status_from_open_error(int error_number) {
  // The lp driver refuses the open with these when it checks the printer.
  if (error_number == ENOSPC) return PrinterStatus::kOutOfPaper;
  if (error_number == EIO) return PrinterStatus::kNotReady;
  return std::nullopt;
}

std::string find_on_path(const std::string& name, const std::string& search_path) {
  std::size_t start = 0;
  while (true) {
    const std::size_t end = search_path.find(':', start);
    const std::string directory =
        search_path.substr(start, end == std::string::npos ? end : end - start);
    // Only absolute directories: an empty, "." or other relative entry would
    // run whatever `lp` lies in the directory the program was started from.
    if (!directory.empty() && directory.front() == '/') {
      const std::string candidate = directory + "/" + name;
      struct stat info {};
      if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
          ::access(candidate.c_str(), X_OK) == 0) {
        return candidate;
      }
    }
    if (end == std::string::npos) return {};
    start = end + 1;
  }
}

PrinterDevice::PrinterDevice() : PrinterDevice(PrinterSetup{"/dev/lp0", process_search_path()}) {}

PrinterDevice::PrinterDevice(PrinterSetup setup) : setup_(std::move(setup)) {}

PrinterDevice::~PrinterDevice() { close(); }

PrinterStatus PrinterDevice::write(std::uint8_t byte) {
  if (channel_ == Channel::kClosed) {
    const PrinterStatus opened = open();
    if (opened != PrinterStatus::kOk) return opened;
  }
  if (channel_ == Channel::kSpooler) {
    job_.push_back(byte);
    return PrinterStatus::kOk;
  }
  return write_to_port(byte);
}

PrinterStatus PrinterDevice::close() {
  PrinterStatus status = PrinterStatus::kOk;
  if (channel_ == Channel::kPort) {
    if (port_flags_) ::ioctl(port_fd_, LPABORT, (*port_flags_ & LP_ABORT) != 0 ? 1 : 0);
    ::close(port_fd_);
  } else if (channel_ == Channel::kSpooler && !job_.empty()) {
    if (!submit_job(spooler_, job_)) status = PrinterStatus::kIoError;
  }
  channel_ = Channel::kClosed;
  port_fd_ = -1;
  port_flags_.reset();
  job_.clear();
  return status;
}

PrinterStatus PrinterDevice::open() {
  const int fd = ::open(setup_.port_node.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd >= 0) {
    port_fd_ = fd;
    channel_ = Channel::kPort;
    // By default the driver retries a printer that is off line for ever; it
    // must report instead, as the old port did. The setting is the driver's,
    // so it is put back on close.
    int flags = 0;
    if (::ioctl(fd, LPGETFLAGS, &flags) == 0) {
      port_flags_ = flags;
      ::ioctl(fd, LPABORT, 1);
    }
    return PrinterStatus::kOk;
  }
  if (const std::optional<PrinterStatus> reported = status_from_open_error(errno)) return *reported;
  // No port, or one this user cannot use: the spooler takes the job.
  spooler_ = find_on_path(kSpoolerName, setup_.search_path);
  if (spooler_.empty()) return PrinterStatus::kUnavailable;
  channel_ = Channel::kSpooler;
  return PrinterStatus::kOk;
}

PrinterStatus PrinterDevice::write_to_port(std::uint8_t byte) {
  while (true) {
    const ssize_t written = ::write(port_fd_, &byte, 1);
    if (written == 1) return PrinterStatus::kOk;
    if (written < 0 && errno == EINTR) continue;
    int status_byte = 0;
    if (::ioctl(port_fd_, LPGETSTATUS, &status_byte) != 0) return PrinterStatus::kUnavailable;
    return status_from_port_report(status_byte);
  }
}

}  // namespace bonferroni
