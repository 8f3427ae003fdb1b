#include "linux/linux_platform.hpp"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <utility>

#include "linux/fd_write.hpp"
#include "linux/size_notice.hpp"
#include "linux/terminal_type.hpp"

namespace bonferroni {
namespace {

constexpr int kKeyboardFd = STDIN_FILENO;
// How long the rest of an escape sequence may take to arrive before the bytes
// so far count as they stand (a lone Esc is the Esc key).
constexpr long kSequenceWaitNanoseconds = 40'000'000;
// How often a wait looks at what no signal reports.
constexpr timespec kLookAgain{0, 250'000'000};

std::string_view terminal_type() {
  const char* term = std::getenv("TERM");
  return term ? term : "";
}

}  // namespace

LinuxPlatform::Display::Display() {
  if (isatty(STDOUT_FILENO)) {
    fd = STDOUT_FILENO;
  } else {
    fd = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    opened = fd >= 0;
  }
  if (fd < 0) return;
  if (auto refusal = cursor_addressing_refusal(std::getenv("TERM"), terminfo_folders())) {
    if (opened) close(fd);
    throw UnsuitableTerminal{std::move(*refusal)};
  }
}

LinuxPlatform::Display::~Display() {
  if (opened) close(fd);
}

LinuxPlatform::LinuxPlatform(PrinterDestination printer)
    : stdin_console_(isatty(STDIN_FILENO) == 1),
      stdout_console_(isatty(STDOUT_FILENO) == 1),
      keyboard_(kKeyboardFd),
      cursor_codes_(cursor_codes_for(terminal_type())),
      signals_(CrashRestore{keyboard_.fd(), keyboard_.active(), keyboard_.found(), display_.fd,
                            cursor_codes_.reset_text}),
      decoder_(stdin_console_),
      printer_(PrinterSetup{.destination = std::move(printer)}),
      tone_(display_.fd) {
  // Raw keys only now that every signal gives them back.
  keyboard_.take();
}

LinuxPlatform::~LinuxPlatform() { restore(); }

// A terminal that cannot tell its size is taken to be 80 x 25; one that
// reports 0 x 0 gets the notice.
TerminalSize LinuxPlatform::terminal_size() const {
  winsize size{};
  if (ioctl(display_.fd, TIOCGWINSZ, &size) != 0) return TerminalSize{};
  return TerminalSize{size.ws_row, size.ws_col};
}

void LinuxPlatform::show(const Page& page, bool whole) {
  if (display_.fd < 0 || restored_) return;
  const TerminalSize size = terminal_size();
  if (!page_fits(size)) {
    // The page stays whole in memory, to be drawn when the terminal is large
    // enough; the notice is written once for each size, and again when the
    // terminal has been someone else's (a stop) or is drawn anew.
    if (whole || notice_size_ != size) write_all(display_.fd, render_size_notice(size));
    notice_size_ = size;
    shown_ = page;
    shown_size_ = size;
    return;
  }
  notice_size_.reset();
  const bool same = shown_ && !whole && size == shown_size_;
  write_all(display_.fd,
            render_frame(same ? &*shown_ : nullptr, page, size, cursor_codes_, &shown_colours_));
  shown_ = page;
  shown_size_ = size;
}

void LinuxPlatform::present(const Page& page) {
  look_for_break_byte();
  act_on_signals();
  show(page, false);
}

void LinuxPlatform::redraw() {
  if (shown_) show(*shown_, true);
}

void LinuxPlatform::act_on_signals() {
  const unsigned events = take_signal_events(kRedrawEvent | kStopEvent | kContinueEvent | kEndingEvents);
  if (events == 0) return;
  if (events & kEndingEvents) {
    restore();
    die_by_signal(ending_signal());
  }
  follow_signals(events);
}

void LinuxPlatform::follow_signals(unsigned events) {
  if (events == 0) return;
  if (events & kStopEvent) stop_process();
  // After a stop someone else had the terminal: its settings and what it shows
  // are not ours any more.
  if (events & (kStopEvent | kContinueEvent)) keyboard_.take();
  redraw();
}

void LinuxPlatform::stop_process() {
  tone_.off();
  give_back_display();
  keyboard_.give_back();
  stop_by_signal();
  // Running again: the continue that woke us is acted on here.
  take_signal_events(kContinueEvent);
}

void LinuxPlatform::give_back_display() {
  if (display_.fd < 0) return;
  shown_colours_ = -1;
  if (notice_size_) {
    write_all(display_.fd, render_size_notice_exit(*notice_size_, cursor_codes_));
  } else {
    write_all(display_.fd, shown_ ? render_exit(*shown_, shown_size_, cursor_codes_)
                                  : std::string(cursor_codes_.reset_text));
  }
}

void LinuxPlatform::bell() {
  if (display_.fd >= 0 && !restored_) write_all(display_.fd, "\a");
}

void LinuxPlatform::read_input() {
  char bytes[256];
  const ssize_t n = read(kKeyboardFd, bytes, sizeof bytes);
  if (n > 0) {
    std::string_view typed(bytes, static_cast<std::size_t>(n));
    if (break_is_byte()) {
      // Ctrl+C is the break key here as anywhere; the keys before it are typed
      // ahead, which the break drops.
      const std::size_t at = typed.rfind(static_cast<char>(keyboard_.break_byte()));
      if (at != std::string_view::npos) {
        note_break_key();
        typed.remove_prefix(at + 1);
      }
    }
    decoder_.feed(typed);
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    input_ended_ = true;
  }
}

void LinuxPlatform::look_for_break_byte() {
  if (!break_is_byte()) return;
  pollfd input{kKeyboardFd, POLLIN, 0};
  if (poll(&input, 1, 0) > 0) read_input();
}

void LinuxPlatform::follow_resize() {
  if (shown_ && terminal_size() != shown_size_) show(*shown_, true);
}

void LinuxPlatform::wait_for_room() {
  // Woken by the resize (SIGWINCH) or the break; a terminal that is not the
  // controlling one sends neither, so its size and keys are looked at now
  // and then.
  poll_unless_signalled(nullptr, 0, &kLookAgain);
  look_for_break_byte();
  follow_resize();
}

KeyWait LinuxPlatform::wait_key(Key& key) {
  for (;;) {
    if (break_pending()) return KeyWait::kBreak;
    if (keys_held()) {
      wait_for_room();
      continue;
    }
    if (const auto decoded = decoder_.take()) {
      key = *decoded;
      return KeyWait::kKey;
    }
    if (input_ended_) {
      if (const auto rest = decoder_.take_incomplete()) {
        key = *rest;
        return KeyWait::kKey;
      }
      return KeyWait::kEndOfInput;
    }
    pollfd input{kKeyboardFd, POLLIN, 0};
    const timespec sequence_wait{0, kSequenceWaitNanoseconds};
    const bool sequence = decoder_.incomplete();
    // Without SIGWINCH (a terminal that is not the controlling one) the
    // terminal's size is looked at now and then.
    const timespec* timeout = sequence ? &sequence_wait : break_is_byte() ? &kLookAgain : nullptr;
    const int ready = poll_unless_signalled(&input, 1, timeout);
    if (ready > 0) {
      read_input();
    } else if (ready == 0 && !sequence) {
      follow_resize();
    } else if (ready == 0) {
      if (const auto rest = decoder_.take_incomplete()) {
        key = *rest;
        return KeyWait::kKey;
      }
    } else if (errno != EINTR) {
      input_ended_ = true;
    }
  }
}

void LinuxPlatform::discard_keys() {
  // Keys from a file or pipe are a script, not typed ahead: nothing is dropped.
  if (!stdin_console_) return;
  tcflush(kKeyboardFd, TCIFLUSH);
  decoder_.clear();
}

bool LinuxPlatform::break_pending() {
  act_on_signals();
  return take_signal_events(kBreakEvent) != 0;
}

std::chrono::steady_clock::time_point LinuxPlatform::now() { return std::chrono::steady_clock::now(); }

bool LinuxPlatform::pause(std::chrono::microseconds length) {
  const auto deadline = now() + length;
  for (;;) {
    look_for_break_byte();
    act_on_signals();
    // The break flag stays set for the statement check that follows.
    if (signal_event_noted(kBreakEvent)) return false;
    const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - now());
    if (left.count() <= 0) return true;
    const timespec wait{static_cast<time_t>(left.count() / 1'000'000'000),
                        static_cast<long>(left.count() % 1'000'000'000)};
    // Keys typed meanwhile wake the wait only when Ctrl+C may be among them.
    pollfd input{kKeyboardFd, POLLIN, 0};
    const bool watch_keys = break_is_byte();
    poll_unless_signalled(watch_keys ? &input : nullptr, watch_keys ? 1 : 0, &wait);
  }
}

void LinuxPlatform::speaker_on(double hertz) { tone_.on(hertz); }

void LinuxPlatform::speaker_off() { tone_.off(); }

PrinterStatus LinuxPlatform::printer_write(std::uint8_t byte) {
  // While a device keeps its byte waiting, stops and redraws are followed; a
  // signal that ends the program gives the byte up and is acted on here.
  const PrinterStatus status = printer_.write(byte, [this] {
    if (signal_event_noted(kEndingEvents)) return false;
    follow_signals(take_signal_events(kRedrawEvent | kStopEvent | kContinueEvent));
    return true;
  });
  act_on_signals();
  return status;
}

PrinterStatus LinuxPlatform::close_printer_device() {
  return printer_.close([this] { return spooler_may_go_on(); });
}

bool LinuxPlatform::spooler_may_go_on() {
  if (signal_event_noted(kEndingEvents & ~kHangupEvent)) return false;
  if (!restored_) {
    follow_signals(take_signal_events(kRedrawEvent | kStopEvent | kContinueEvent));
  } else if (take_signal_events(kStopEvent) != 0) {
    // The terminal is given back already: nothing to do but stop.
    stop_by_signal();
  }
  return true;
}

void LinuxPlatform::tell_lines() {
  std::vector<std::string> lines = std::exchange(told_, {});
  for (std::string& notice : printer_.take_notices()) lines.push_back(std::move(notice));
  // The lines start on a line of their own, below what the page left (the
  // notice in its place leaves the cursor at the start of the row below it).
  if (!lines.empty() && shown_ && !notice_size_ && shown_->cursor_column != 1) write_all(STDERR_FILENO, "\n");
  for (const std::string& line : lines) write_all(STDERR_FILENO, line + "\n");
}

Date LinuxPlatform::today() {
  const std::time_t seconds = std::time(nullptr);
  std::tm local{};
  localtime_r(&seconds, &local);
  return Date{local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
}

void LinuxPlatform::write_stdout(std::string_view bytes) { write_all(STDOUT_FILENO, bytes); }

void LinuxPlatform::restore() {
  if (restored_) return;
  tone_.off();
  give_back_display();
  restored_ = true;
  keyboard_.give_back();
  // A job still open (an end by a signal) goes now, with the terminal given
  // back already; whatever was not printed is told of after it.
  printer_.close([this] { return spooler_may_go_on(); });
  tell_lines();
  signals_.uninstall();
}

}  // namespace bonferroni
