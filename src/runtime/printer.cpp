#include "runtime/printer.hpp"

#include "runtime/errors.hpp"
#include "runtime/runtime.hpp"
#include "runtime/screen.hpp"

namespace bonferroni {
namespace {

std::int16_t printer_error(PrinterStatus status) {
  switch (status) {
    case PrinterStatus::kOk: return 0;
    case PrinterStatus::kUnavailable: return kDeviceUnavailable;
    case PrinterStatus::kNotReady: return kDeviceTimeout;
    case PrinterStatus::kOutOfPaper: return kOutOfPaperError;
    case PrinterStatus::kFault: return kDeviceFault;
    case PrinterStatus::kIoError: return kDeviceIoError;
  }
  return kDeviceIoError;
}

void send(Runtime& rt, std::uint8_t byte) {
  const PrinterStatus status = rt.platform.printer_write(byte);
  if (status != PrinterStatus::kOk) raise_error(rt, printer_error(status));
  rt.printer.printer_open = true;
}

// One byte of text, or the carriage return of a line end (`line_end`).
void write_byte(Runtime& rt, std::uint8_t c, bool line_end) {
  PrinterPort& port = rt.printer;
  if (c == kLineFeed && port.after_line_end) {
    // The line end already sent its line feed.
    port.after_line_end = false;
    return;
  }
  send(rt, c);
  if (c >= 32) {
    ++port.printer_column;
  } else if (c == kCarriageReturn) {
    port.printer_column = 0;
  } else if (c == 8 && port.printer_column > 0) {
    --port.printer_column;
  }
  port.after_line_end = line_end && c == kCarriageReturn;
  if (c == kCarriageReturn) send(rt, kLineFeed);
  if (c >= 32 && port.printer_column >= PrinterPort::printer_width) {
    write_byte(rt, kCarriageReturn, false);
  }
}

}  // namespace

void printer_write_char(Runtime& rt, std::uint8_t c) { write_byte(rt, c, false); }

void printer_end_line(Runtime& rt) { write_byte(rt, kCarriageReturn, true); }

void printer_close(Runtime& rt) {
  const PrinterStatus status = rt.platform.close_printer_device();
  rt.printer = PrinterPort{};
  // A spooler that refused the job must not pass for a printed copy.
  if (status != PrinterStatus::kOk) raise_error(rt, printer_error(status));
}

}  // namespace bonferroni
