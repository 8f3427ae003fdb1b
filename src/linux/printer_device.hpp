// The printer byte sink of the Linux platform. By default the first parallel
// port when the machine has one, else the system's print spooler, which takes
// the bytes as one raw job when the channel closes; or the device, spooler
// queue or file the user named. A job the spooler does not take, or a file
// does not take whole (a full disk), is kept in the state folder, and a
// notice says where; so does a printer that cannot be reached at all.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "linux/kept_copy.hpp"
#include "linux/printer_destination.hpp"
#include "linux/spooler.hpp"
#include "platform/platform.hpp"

namespace bonferroni {

// How long a device may refuse a byte before the printer counts as not ready
// ("Device timeout"), as the old machine's printer port gave up on a printer
// that did not take it.
inline constexpr std::chrono::milliseconds kDeviceBound{10'000};

// Where the device looks for its printer, and where a job not handed over is
// kept. The defaults take the standard printer, the process's PATH and the
// user's state folder.
struct PrinterSetup {
  PrinterDestination destination;
  std::string search_path = process_search_path();  // colon-separated directories searched for `lp`
  std::string state_folder = state_folder_from_environment();
  std::chrono::milliseconds spooler_bound = kSpoolerBound;
  std::chrono::milliseconds device_bound = kDeviceBound;

  // The PATH of the process, or the usual system directories when it has none.
  static std::string process_search_path();
};

// What the port's status byte (LPGETSTATUS) says about a refused write.
PrinterStatus status_from_port_report(int status_byte);

// What a failed open of the port node means: a printer condition the port
// reported, or nothing when the machine has no usable port (use the spooler).
std::optional<PrinterStatus> status_from_open_error(int error_number);

// The first executable `name` found in a colon-separated search path, or the
// empty text. Entries that are not absolute directories (empty, ".", relative)
// are passed over.
std::string find_on_path(const std::string& name, const std::string& search_path);

class PrinterDevice {
 public:
  explicit PrinterDevice(PrinterSetup setup = {});
  ~PrinterDevice();
  PrinterDevice(const PrinterDevice&) = delete;
  PrinterDevice& operator=(const PrinterDevice&) = delete;

  // A device or file is opened without blocking and written without blocking:
  // a byte it does not take is waited for up to the bound, then the printer is
  // not ready. `keep_waiting` is asked whenever a signal wakes that wait; when
  // it says no, the byte is given up as not ready.
  PrinterStatus write(std::uint8_t byte, const KeepWaiting& keep_waiting = [] { return true; });
  // A file that refuses a byte (a full disk, a size limit) is given back what
  // this opening appended to it, and the bytes are held from then on as a
  // spooled job is: the page's copy stays whole, to be kept on close.
  //
  // Closes the channel, handing a spooled job over; kIoError when the spooler
  // could not be run or did not take the whole job, or a file refused it (the
  // job is then kept).
  PrinterStatus close(const KeepWaiting& keep_waiting = [] { return true; });

  // The notices of jobs not handed over and of printers not reached since the
  // last call, one line each, for standard error once the terminal is given
  // back.
  std::vector<std::string> take_notices();

 private:
  // kHeld: a file that refused a byte; its job waits for the close, as a
  // spooled one does, and is then kept.
  enum class Channel : std::uint8_t { kClosed, kPort, kSpooler, kHeld };

  PrinterStatus open();
  PrinterStatus open_port(int extra_flags);
  PrinterStatus write_to_port(std::uint8_t byte, const KeepWaiting& keep_waiting);
  void hold_file_job(int error_number);
  PrinterStatus hand_over_job(const KeepWaiting& keep_waiting);
  // Keeps the job in the state folder and tells why it was not printed.
  PrinterStatus keep_job(std::string why);
  void tell_unreached(const std::string& why);
  bool is_file() const { return setup_.destination.kind == PrinterDestination::Kind::kFile; }

  PrinterSetup setup_;
  Channel channel_ = Channel::kClosed;
  int port_fd_ = -1;
  std::optional<int> port_flags_;  // the driver's flags as found, restored on close
  std::string spooler_;            // the `lp` program the job goes to
  // Spooled bytes waiting for the close; for a file, the bytes appended since
  // the open, which a refused byte takes back.
  std::vector<std::uint8_t> job_;
  off_t file_start_ = 0;       // the file's size when it was opened
  std::string held_reason_;    // why a file's job is held
  std::string port_error_;     // why the port or device did not open
  std::vector<std::string> notices_;
};

}  // namespace bonferroni
