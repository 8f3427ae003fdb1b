// The line printer: its byte stream with the carriage-return and line-feed rules
// and the 80-character line, and its failures as run-time errors.
#pragma once

#include <cstdint>

namespace bonferroni {

struct Runtime;

struct PrinterPort {
  bool printer_open = false;
  int printer_column = 0;  // printable characters since the last carriage return
  static constexpr int printer_width = 80;
  // The last byte sent was the carriage return of printer_end_line, whose line
  // feed a following line feed would repeat.
  bool after_line_end = false;
};

void printer_write_char(Runtime& rt, std::uint8_t c);
void printer_end_line(Runtime& rt);
void printer_close(Runtime& rt);

}  // namespace bonferroni
