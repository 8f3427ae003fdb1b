// A platform for tests: keys from a script, the page read back from memory,
// printer bytes, bells, tones and standard output recorded, a fixed date and a
// virtual clock, so the whole program runs inside one test process.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/page.hpp"
#include "platform/platform.hpp"

namespace bonferroni::test_support {

class ScriptedPlatform : public Platform {
 public:
  // Keys: every byte of `text` is one key (13 is Enter).
  void type(std::string_view text);
  void press(ExtendedKey key, std::uint8_t byte = 0);
  // The break key, pressed when the script reaches this point.
  void press_break();
  // The break key noted after `checks` more looks at the break flag.
  void break_after_checks(long checks) { break_countdown_ = checks; }

  // The printer fails with `status` at byte number `at` (0 = the first byte).
  void fail_printer(PrinterStatus status, std::size_t at = 0) {
    printer_failure_ = status;
    printer_failure_at_ = at;
  }

  // The next close of a channel that took bytes fails with `status`, as a
  // spooler that refuses the job.
  void fail_device_close(PrinterStatus status) { close_failure_ = status; }

  // What happened, in order: "bell", "tone 784 @t", "off @t", "printer-close".
  struct Tone {
    double hertz;  // 0 while silent
    std::chrono::microseconds start;
  };

  Date date{5, 3, 1991};
  bool stdin_console = true;
  bool stdout_console = true;
  // The display shows a notice in the page's place.
  bool hidden = false;

  int bells = 0;
  int presents = 0;
  int restores = 0;
  int device_closes = 0;
  std::string printer_bytes;
  std::string stdout_bytes;
  std::vector<std::string> told;  // the lines kept for standard error
  std::vector<Tone> tones;  // every speaker change
  std::vector<std::string> events;
  Page last_presented;
  std::chrono::microseconds clock{0};
  // The virtual time every look at the break flag (the statement check that
  // begins each step) takes. Zero keeps the clock still but for pauses; more
  // lets a long computation run as on a real clock, so the display draws
  // frames as it goes.
  std::chrono::microseconds step_time{0};
  // The clock at every present, and with keep_frames every page presented.
  std::vector<std::chrono::microseconds> present_times;
  bool keep_frames = false;
  std::vector<Page> frames;

  void present(const Page& page) override;
  void bell() override;
  KeyWait wait_key(Key& key) override;
  void discard_keys() override;
  bool break_pending() override;
  std::chrono::steady_clock::time_point now() override;
  bool pause(std::chrono::microseconds length) override;
  void speaker_on(double hertz) override;
  void speaker_off() override;
  PrinterStatus printer_write(std::uint8_t byte) override;
  PrinterStatus close_printer_device() override;
  Date today() override { return date; }
  bool stdin_is_console() override { return stdin_console; }
  bool stdout_is_console() override { return stdout_console; }
  void write_stdout(std::string_view bytes) override { stdout_bytes.append(bytes); }
  void restore() override { ++restores; }
  bool page_hidden() override { return hidden; }
  void tell_at_end(std::string_view line) override { told.emplace_back(line); }

  std::size_t keys_left() const { return script_.size(); }

 private:
  struct Event {
    bool is_break = false;
    Key key;
  };
  std::deque<Event> script_;
  bool break_flag_ = false;
  long break_countdown_ = -1;
  std::optional<PrinterStatus> printer_failure_;
  std::size_t printer_failure_at_ = 0;
  std::size_t printer_written_ = 0;
  std::optional<PrinterStatus> close_failure_;
  bool bytes_since_close_ = false;
};

// The text of one row of the page (80 characters), and the same without the
// blanks at its end.
std::string row_text(const Page& page, int row);
std::string row_trimmed(const Page& page, int row);
// The attribute of one cell.
std::uint8_t attribute_at(const Page& page, int row, int column);

}  // namespace bonferroni::test_support
