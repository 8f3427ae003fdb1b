// The machine the program runs on: display, keyboard, printer, speaker, clock,
// date and process facts. The console services talk to the machine only through
// this interface; the Linux terminal implements it for real use, and the tests
// implement it with scripted keys, recorded output and virtual time.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

namespace bonferroni {

class Page;

// A key as the line editor sees it: either a byte (printable characters and the
// control codes, Enter = 13, Backspace = 8, Tab = 9, Esc = 27, Ctrl+C = 3) or one
// of the extended PC keys.
enum class ExtendedKey : std::uint8_t {
  kUp, kDown, kLeft, kRight, kHome, kEnd, kInsert, kDelete, kPageUp, kPageDown,
  kCtrlLeft, kCtrlRight, kCtrlHome, kCtrlEnd, kCtrlPageDown, kShiftTab,
  kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11, kF12,
  kAltLetter,  // `byte` holds the letter
  kUnknown,    // a sequence the decoder does not know: refused with the bell
};

struct Key {
  bool extended = false;
  ExtendedKey ext = ExtendedKey::kUnknown;
  std::uint8_t byte = 0;

  static constexpr Key from_byte(std::uint8_t b) { return Key{false, ExtendedKey::kUnknown, b}; }
  static constexpr Key from_extended(ExtendedKey e, std::uint8_t b = 0) { return Key{true, e, b}; }
  friend constexpr bool operator==(const Key&, const Key&) = default;
};

// What waiting for a key can bring.
enum class KeyWait : std::uint8_t { kKey, kBreak, kEndOfInput };

struct Date {
  int day = 1;    // 1..31
  int month = 1;  // 1..12
  int year = 1980;
};

// The PC's timer clock. The tune counts its time in periods of it, and the
// speaker sounds it divided by a whole number.
inline constexpr int kTimerClockHz = 1193180;

// The outcome of handing one byte to the printer device.
enum class PrinterStatus : std::uint8_t {
  kOk,
  kUnavailable,  // no device, cannot be opened, or write refused without a report
  kNotReady,     // switched off or off line
  kOutOfPaper,
  kFault,        // write fault
  kIoError,      // any other device report
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Display. `present` shows the page as it is now; implementations redraw by
  // difference. `bell` sounds the bell of the display (silent where none).
  virtual void present(const Page& page) = 0;
  virtual void bell() = 0;

  // Keyboard. `wait_key` blocks until a key, the break key or the end of input.
  // `discard_keys` drops keys typed ahead. `break_pending` reads and clears the
  // break flag that is noted whenever the break key is pressed.
  virtual KeyWait wait_key(Key& key) = 0;
  virtual void discard_keys() = 0;
  virtual bool break_pending() = 0;

  // Time. `now` drives the display's refresh rate; `pause` waits, returning
  // false early when the break key is pressed.
  virtual std::chrono::steady_clock::time_point now() = 0;
  virtual bool pause(std::chrono::microseconds length) = 0;

  // Speaker: a tone of the given frequency in Hz until `speaker_off`.
  virtual void speaker_on(double hertz) = 0;
  virtual void speaker_off() = 0;

  // Printer: the first byte opens the device; `close_printer_device` hands over what
  // was written and closes it, telling whether the hand-over failed.
  virtual PrinterStatus printer_write(std::uint8_t byte) = 0;
  virtual PrinterStatus close_printer_device() = 0;

  virtual Date today() = 0;

  // Process facts, and standard output for the stop report when it is not the
  // console. `restore` gives the terminal back as it was found.
  virtual bool stdin_is_console() = 0;
  virtual bool stdout_is_console() = 0;
  virtual void write_stdout(std::string_view bytes) = 0;
  virtual void restore() = 0;

  // Whether the display shows something else in the page's place now (a
  // terminal too small for the page shows a notice instead), so that nothing
  // written on the page can be seen. `tell_at_end` keeps a line the page
  // cannot show for standard error, written there once `restore` has given
  // the terminal back.
  virtual bool page_hidden() = 0;
  virtual void tell_at_end(std::string_view line) = 0;
};

}  // namespace bonferroni
