#include "linux/printer_device.hpp"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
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

// A file system with no room left for the file (or the user's quota).
bool disk_full(int error_number) { return error_number == ENOSPC || error_number == EDQUOT; }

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
  if (channel_ == Channel::kSpooler || channel_ == Channel::kHeld) {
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
  } else if (channel_ == Channel::kHeld) {
    status = keep_job("the print job was not written to " + held_reason_);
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
  return keep_job("the print job was not printed: " + handed.reason);
}

PrinterStatus PrinterDevice::keep_job(std::string why) {
  std::string notice = "bonferroni: " + std::move(why);
  const KeptCopy copy = keep_copy(setup_.state_folder, job_);
  // The state folder comes from the environment: on one line, no control byte.
  notice += copy.kept ? "; its text is kept in " + one_line_text(copy.path, PATH_MAX, Blanks::kKept)
                      : "; it could not be kept either: " + one_line_text(copy.error, PATH_MAX, Blanks::kKept) +
                            "; here it is:";
  notices_.push_back(std::move(notice));
  // Kept nowhere else, the copy's own lines follow the notice: nothing printed is lost.
  if (!copy.kept) {
    for (std::string& line : job_lines(job_)) notices_.push_back(std::move(line));
  }
  return PrinterStatus::kIoError;
}

void PrinterDevice::tell_unreached(const std::string& why) {
  // Told once, however often the page tries again.
  std::string notice = "bonferroni: " + why;
  if (notices_.empty() || notices_.back() != notice) notices_.push_back(std::move(notice));
}

void PrinterDevice::hold_file_job(int error_number) {
  held_reason_ = one_line_text(setup_.destination.name, PATH_MAX, Blanks::kKept) + ": " + std::strerror(error_number);
  // The file is given back as it was before this opening, so that no torn
  // copy stands in it; unless something else has written to it meanwhile.
  if (port_fd_ >= 0) {
    const off_t appended = file_start_ + static_cast<off_t>(job_.size());
    struct stat info {};
    if (::fstat(port_fd_, &info) != 0 || info.st_size != appended || ::ftruncate(port_fd_, file_start_) != 0) {
      held_reason_ += " (the part written stays in it)";
    }
    ::close(port_fd_);
    port_fd_ = -1;
  }
  channel_ = Channel::kHeld;
}

PrinterStatus PrinterDevice::open() {
  using Kind = PrinterDestination::Kind;
  const Kind kind = setup_.destination.kind;
  const std::string name = one_line_text(setup_.destination.name, PATH_MAX, Blanks::kKept);
  if (kind != Kind::kQueue) {
    const PrinterStatus opened = open_port(kind == Kind::kFile ? O_APPEND | O_CREAT : 0);
    if (opened != PrinterStatus::kUnavailable) return opened;
    // Only the standard printer falls back on the spooler.
    if (kind != Kind::kStandard) {
      tell_unreached((kind == Kind::kFile ? "the print file " : "the printer ") + name +
                     " cannot be opened: " + port_error_);
      return opened;
    }
  }
  spooler_ = find_on_path(kSpoolerName, setup_.search_path);
  if (spooler_.empty()) {
    // The page's own stop says only "Device unavailable": the line after it
    // says what is missing and how to print all the same.
    tell_unreached((kind == Kind::kQueue ? "the queue " + name + " needs "
                                         : "no printer: " + name + ": " + port_error_ + ", and no ") +
                   std::string(kSpoolerName) + " (the print spooler's command) on the PATH; to print to a file, "
                   "start bonferroni with --printer file:PATH");
    return PrinterStatus::kUnavailable;
  }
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
    const int error = errno;
    port_error_ = std::strerror(error);
    if (file && disk_full(error)) {
      // A disk too full to make the file holds the copy as one that fills up
      // while it is written.
      hold_file_job(error);
      return PrinterStatus::kOk;
    }
    if (file) return PrinterStatus::kUnavailable;
    return status_from_open_error(error).value_or(PrinterStatus::kUnavailable);
  }
  // A file: only a regular one, whatever took the checked path's place since.
  if (file) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
      port_error_ = "not a regular file";
      ::close(fd);
      return PrinterStatus::kUnavailable;
    }
    file_start_ = info.st_size;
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
    if (written == 1) {
      if (is_file()) job_.push_back(byte);
      return PrinterStatus::kOk;
    }
    const int error = written < 0 ? errno : 0;
    if (error != EAGAIN && error != EINTR) {
      if (is_file()) {
        hold_file_job(error != 0 ? error : EIO);
        job_.push_back(byte);
        return PrinterStatus::kOk;
      }
      int status_byte = 0;
      if (::ioctl(port_fd_, LPGETSTATUS, &status_byte) != 0) {
        tell_unreached("the printer " + one_line_text(setup_.destination.name, PATH_MAX, Blanks::kKept) +
                       " refused a byte: " + std::strerror(error != 0 ? error : EIO));
        return PrinterStatus::kUnavailable;
      }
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
