#include "linux/printer_device.hpp"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>

#include "linux/signals.hpp"
#include "text/message_text.hpp"

namespace bonferroni {
namespace {

constexpr const char* kSpoolerName = "lp";
// A driver that cannot tell when it will take a byte (the parallel port's
// driver answers every poll with "ready") is tried again after this rest.
constexpr std::chrono::milliseconds kRetryRest{10};

// What `left` of a wait is, for ppoll; never negative.
timespec as_timespec(std::chrono::steady_clock::duration left) {
  const auto nanoseconds = std::max<std::int64_t>(
      0, std::chrono::duration_cast<std::chrono::nanoseconds>(left).count());
  return timespec{static_cast<time_t>(nanoseconds / 1'000'000'000), static_cast<long>(nanoseconds % 1'000'000'000)};
}

}  // namespace

std::string PrinterSetup::process_search_path() {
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

PrinterDevice::PrinterDevice(PrinterSetup setup) : setup_(std::move(setup)) {}

PrinterDevice::~PrinterDevice() { close(); }

PrinterStatus PrinterDevice::write(std::uint8_t byte, const KeepWaiting& keep_waiting) {
  if (channel_ == Channel::kClosed) {
    const PrinterStatus opened = open();
    if (opened != PrinterStatus::kOk) return opened;
  }
  if (channel_ == Channel::kSpooler) {
    job_.push_back(byte);
    return PrinterStatus::kOk;
  }
  return write_to_port(byte, keep_waiting);
}

PrinterStatus PrinterDevice::close(const KeepWaiting& keep_waiting) {
  PrinterStatus status = PrinterStatus::kOk;
  if (channel_ == Channel::kPort) {
    if (port_flags_) ::ioctl(port_fd_, LPABORT, (*port_flags_ & LP_ABORT) != 0 ? 1 : 0);
    ::close(port_fd_);
  } else if (channel_ == Channel::kSpooler && !job_.empty()) {
    status = hand_over_job(keep_waiting);
  }
  channel_ = Channel::kClosed;
  port_fd_ = -1;
  port_flags_.reset();
  job_.clear();
  return status;
}

std::vector<std::string> PrinterDevice::take_notices() { return std::exchange(notices_, {}); }

PrinterStatus PrinterDevice::hand_over_job(const KeepWaiting& keep_waiting) {
  // Quiet (no job number printed), and raw: the bytes reach the printer
  // untranslated, as they would through the port.
  std::vector<std::string> arguments = {"-s", "-o", "raw"};
  if (setup_.destination.kind == PrinterDestination::Kind::kQueue) {
    arguments.push_back("-d");
    arguments.push_back(setup_.destination.name);
  }
  const HandOver handed = hand_over(spooler_, arguments, job_, setup_.spooler_bound, keep_waiting);
  if (handed.printed) return PrinterStatus::kOk;
  std::string notice = "bonferroni: the print job was not printed: " + handed.reason;
  const KeptCopy copy = keep_copy(setup_.state_folder, job_);
  // The state folder comes from the environment: on one line, no control byte.
  notice += copy.kept ? "; its text is kept in " + one_line_text(copy.path, PATH_MAX, Blanks::kKept)
                      : "; it could not be kept either: " + one_line_text(copy.error, PATH_MAX, Blanks::kKept);
  notices_.push_back(std::move(notice));
  return PrinterStatus::kIoError;
}

PrinterStatus PrinterDevice::open() {
  using Kind = PrinterDestination::Kind;
  const Kind kind = setup_.destination.kind;
  if (kind == Kind::kFile) return open_port(O_APPEND | O_CREAT);
  if (kind != Kind::kQueue) {
    const PrinterStatus opened = open_port(0);
    // Only the standard printer falls back on the spooler.
    if (opened != PrinterStatus::kUnavailable || kind == Kind::kDevice) return opened;
  }
  spooler_ = find_on_path(kSpoolerName, setup_.search_path);
  if (spooler_.empty()) return PrinterStatus::kUnavailable;
  channel_ = Channel::kSpooler;
  return PrinterStatus::kOk;
}

// The device or file, written byte by byte as the port is. Neither the open
// nor a write may block: a FIFO, a serial line without carrier or a printer
// that never takes its bytes would hold the page, and the raw terminal, for
// ever.
PrinterStatus PrinterDevice::open_port(int extra_flags) {
  const bool file = setup_.destination.kind == PrinterDestination::Kind::kFile;
  const int fd =
      ::open(setup_.destination.name.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | extra_flags, 0666);
  if (fd < 0) {
    if (file) return PrinterStatus::kUnavailable;
    return status_from_open_error(errno).value_or(PrinterStatus::kUnavailable);
  }
  // A file: only a regular one, whatever took the checked path's place since.
  struct stat info {};
  if (file && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
    ::close(fd);
    return PrinterStatus::kUnavailable;
  }
  port_fd_ = fd;
  channel_ = Channel::kPort;
  // By default the parallel port driver retries a printer that is off line
  // for ever; it must report instead, as the old port did. The setting is the
  // driver's, so it is put back on close.
  int flags = 0;
  if (::ioctl(fd, LPGETFLAGS, &flags) == 0) {
    port_flags_ = flags;
    ::ioctl(fd, LPABORT, 1);
  }
  return PrinterStatus::kOk;
}

PrinterStatus PrinterDevice::write_to_port(std::uint8_t byte, const KeepWaiting& keep_waiting) {
  const auto deadline = std::chrono::steady_clock::now() + setup_.device_bound;
  bool polled = false;
  while (true) {
    const ssize_t written = ::write(port_fd_, &byte, 1);
    if (written == 1) return PrinterStatus::kOk;
    const int error = written < 0 ? errno : 0;
    if (error != EAGAIN && error != EINTR) {
      int status_byte = 0;
      if (::ioctl(port_fd_, LPGETSTATUS, &status_byte) != 0) return PrinterStatus::kUnavailable;
      return status_from_port_report(status_byte);
    }
    const auto left = deadline - std::chrono::steady_clock::now();
    if (left <= left.zero()) return PrinterStatus::kNotReady;
    // Ready by the poll yet refusing again: the driver cannot tell, so rest.
    const bool rest = polled && error == EAGAIN;
    const timespec wait = as_timespec(rest ? std::min<std::chrono::steady_clock::duration>(left, kRetryRest) : left);
    pollfd output{port_fd_, POLLOUT, 0};
    // The break stays noted for the statement after the byte; every other
    // signal is the platform's to act on now.
    const int ready = poll_unless_signalled(rest ? nullptr : &output, rest ? 0 : 1, &wait,
                                            kAllSignalEvents & ~kBreakEvent);
    polled = ready > 0;
    if (ready < 0 && !keep_waiting()) return PrinterStatus::kNotReady;
  }
}

}  // namespace bonferroni
