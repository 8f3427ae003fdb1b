// The machine for real use: the page on a Linux terminal, keys from standard
// input, signals, the printer and tone devices, the clock and the date.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "linux/key_decoder.hpp"
#include "platform/page.hpp"
#include "platform/platform.hpp"
#include "linux/printer_device.hpp"
#include "linux/signals.hpp"
#include "linux/terminal_display.hpp"
#include "linux/terminal_mode.hpp"
#include "linux/tone_device.hpp"

namespace bonferroni {

// Thrown by the platform, before it changes any terminal setting, when the
// terminal the page would be shown on cannot show it.
struct UnsuitableTerminal {
  std::string reason;
};

class LinuxPlatform final : public Platform {
 public:
  explicit LinuxPlatform(PrinterDestination printer = {});
  ~LinuxPlatform() override;
  LinuxPlatform(const LinuxPlatform&) = delete;
  LinuxPlatform& operator=(const LinuxPlatform&) = delete;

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
  Date today() override;
  bool stdin_is_console() override { return stdin_console_; }
  bool stdout_is_console() override { return stdout_console_; }
  void write_stdout(std::string_view bytes) override;
  void restore() override;
  bool page_hidden() override { return notice_size_.has_value() && !restored_; }
  void tell_at_end(std::string_view line) override { told_.emplace_back(line); }

 private:
  // The terminal the page is on: standard output, else the controlling
  // terminal, else none (-1) and the page stays in memory. A terminal that
  // cannot address the cursor is refused with UnsuitableTerminal.
  struct Display {
    Display();
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;
    int fd = -1;
    bool opened = false;  // /dev/tty, ours to close
  };

  // Acts on what the signal handlers noted, except the break key.
  void act_on_signals();
  // Stops, continues and redraws: the signals that leave the program running.
  void follow_signals(unsigned events);
  void stop_process();
  // Asked while the spooler has a job: a request to end gives the job up, a
  // hang-up does not (the job can still go before the program ends).
  bool spooler_may_go_on();
  // The lines kept for the end and the printer's notices, once the terminal
  // is given back.
  void tell_lines();
  // Colours reset and the cursor shown where the page has it.
  void give_back_display();
  void redraw();
  void show(const Page& page, bool whole);
  TerminalSize terminal_size() const;
  void read_input();
  // While the terminal is too small for the page, keys typed on the keyboard
  // are held, not taken: no answer is taken for a question the user cannot
  // see. They take effect once the page is drawn.
  bool keys_held() { return page_hidden() && stdin_console_; }
  void wait_for_room();
  // Draws the page anew when the terminal's size is not the one it was drawn for.
  void follow_resize();
  // When Ctrl+C is a byte, not a signal: reads what has been typed so far
  // (held for later) so that a break among it is noted.
  void look_for_break_byte();
  bool break_is_byte() const { return stdin_console_ && !keyboard_.break_as_signal() && !input_ended_; }

  bool stdin_console_;
  bool stdout_console_;
  Display display_;
  TerminalMode keyboard_;  // raw only once signals_ stands (the constructor takes it)
  const CursorCodes& cursor_codes_;
  SignalHandlers signals_;
  KeyDecoder decoder_;
  PrinterDevice printer_;
  ToneDevice tone_;
  std::optional<Page> shown_;
  TerminalSize shown_size_;
  // The attribute the terminal's colours are set to after the last frame; -1
  // when something else may have set them.
  int shown_colours_ = -1;
  // The size of the terminal while it shows the notice instead of the page.
  std::optional<TerminalSize> notice_size_;
  std::vector<std::string> told_;
  bool input_ended_ = false;
  bool restored_ = false;
};

}  // namespace bonferroni
