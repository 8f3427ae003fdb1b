// A machine that shows, sounds and prints nothing and has no keys: the
// program's own work runs as always (the page is written into memory), only
// nothing of it is displayed. The command line runs the classic searches on
// it; the benchmarks and the fuzz targets use it too.
#pragma once

#include "platform/platform.hpp"

namespace bonferroni {

class QuietPlatform : public Platform {
 public:
  void present(const Page&) override {}
  void bell() override {}
  KeyWait wait_key(Key&) override { return KeyWait::kEndOfInput; }
  void discard_keys() override {}
  bool break_pending() override { return false; }
  std::chrono::steady_clock::time_point now() override { return std::chrono::steady_clock::now(); }
  bool pause(std::chrono::microseconds) override { return true; }
  void speaker_on(double) override {}
  void speaker_off() override {}
  PrinterStatus printer_write(std::uint8_t) override { return PrinterStatus::kOk; }
  PrinterStatus close_printer_device() override { return PrinterStatus::kOk; }
  Date today() override { return {}; }
  bool stdin_is_console() override { return true; }
  bool stdout_is_console() override { return true; }
  void write_stdout(std::string_view) override {}
  void restore() override {}
  bool page_hidden() override { return false; }
  void tell_at_end(std::string_view) override {}
};

}  // namespace bonferroni
