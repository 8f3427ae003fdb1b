// The printer byte sink of the Linux platform: the first parallel port when the
// machine has one, else the system's print spooler, which takes the bytes as
// one raw job when the channel closes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform_interface/platform.hpp"

namespace bonferroni {

// Where the device looks for its printer. PrinterDevice() takes the first
// parallel port and the process's PATH.
struct PrinterSetup {
  std::string port_node = "/dev/lp0";
  std::string search_path;  // colon-separated directories searched for `lp`
};

// The PATH of the process, or the usual system directories when it has none.
std::string process_search_path();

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
  PrinterDevice();
  explicit PrinterDevice(PrinterSetup setup);
  ~PrinterDevice();
  PrinterDevice(const PrinterDevice&) = delete;
  PrinterDevice& operator=(const PrinterDevice&) = delete;

  PrinterStatus write(std::uint8_t byte);
  // kIoError when the spooler could not be started or refused the job.
  PrinterStatus close();

 private:
  enum class Channel : std::uint8_t { kClosed, kPort, kSpooler };

  PrinterStatus open();
  PrinterStatus write_to_port(std::uint8_t byte);

  PrinterSetup setup_;
  Channel channel_ = Channel::kClosed;
  int port_fd_ = -1;
  std::optional<int> port_flags_;  // the driver's flags as found, restored on close
  std::string spooler_;            // the `lp` program the job goes to
  std::vector<std::uint8_t> job_;  // spooled bytes waiting for the close
};

}  // namespace bonferroni
