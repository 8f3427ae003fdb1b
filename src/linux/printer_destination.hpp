// Where the page's printed copy goes, as the user names it: the page's one
// option `--printer DEST`, or the environment variable BONFERRONI_PRINTER.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace bonferroni {

// The old machine's printer: the first parallel port.
inline constexpr const char* kFirstParallelPort = "/dev/lp0";
inline constexpr const char* kPrinterVariable = "BONFERRONI_PRINTER";

struct PrinterDestination {
  enum class Kind : std::uint8_t {
    kStandard,  // the port `name` when it opens, else the spooler's default queue
    kDevice,    // the device `name` alone, such as /dev/usb/lp0
    kQueue,     // the spooler's queue `name` ("lp:QUEUE")
    kFile,      // the file `name`, appended to ("file:PATH")
  };
  Kind kind = Kind::kStandard;
  std::string name = kFirstParallelPort;
  friend bool operator==(const PrinterDestination&, const PrinterDestination&) = default;
};

// DEST read, or the complaint about it. A device must be an absolute path and,
// when it exists, a character device (a printer switched off may have no node
// yet: printing then fails as a missing printer does). A file's folder must
// exist and the file, when it exists, must be a regular file; a relative path
// is taken from the current folder.
std::variant<PrinterDestination, std::string> read_printer_destination(std::string_view text);

// The destination the page prints to: the option's, else the variable's (an
// empty variable counts as unset), else the standard printer. A bad one is
// refused with one line for standard error, naming where it came from.
std::variant<PrinterDestination, std::string> choose_printer(const std::optional<std::string>& option,
                                                             const char* variable);

}  // namespace bonferroni
