#include "runtime/errors.hpp"

#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <utility>

#include "runtime/runtime.hpp"

namespace bonferroni {
namespace {

struct Message {
  std::int16_t number;
  std::string_view text;
};

constexpr std::array kMessages{
    Message{2, "Syntax error"},
    Message{3, "RETURN without GOSUB"},
    Message{4, "Out of DATA"},
    Message{5, "Illegal function call"},
    Message{6, "Overflow"},
    Message{7, "Out of memory"},
    Message{9, "Subscript out of range"},
    Message{10, "Duplicate definition"},
    Message{11, "Division by zero"},
    Message{13, "Type mismatch"},
    Message{14, "Out of string space"},
    Message{16, "String formula too complex"},
    Message{19, "No RESUME"},
    Message{20, "RESUME without error"},
    Message{24, "Device timeout"},
    Message{25, "Device fault"},
    Message{27, "Out of paper"},
    Message{39, "CASE ELSE expected"},
    Message{40, "Variable required"},
    Message{50, "FIELD overflow"},
    Message{51, "Internal error"},
    Message{52, "Bad file name or number"},
    Message{53, "File not found"},
    Message{54, "Bad file mode"},
    Message{55, "File already open"},
    Message{56, "FIELD statement active"},
    Message{57, "Device I/O error"},
    Message{58, "File already exists"},
    Message{59, "Bad record length"},
    Message{61, "Disk full"},
    Message{62, "Input past end of file"},
    Message{63, "Bad record number"},
    Message{64, "Bad file name"},
    Message{67, "Too many files"},
    Message{68, "Device unavailable"},
    Message{69, "Communication-buffer overflow"},
    Message{70, "Permission denied"},
    Message{71, "Disk not ready"},
    Message{72, "Disk-media error"},
    Message{73, "Advanced feature unavailable"},
    Message{74, "Rename across disks"},
    Message{75, "Path/File access error"},
    Message{76, "Path not found"},
};

// Where the program's code stands, for the report's address.
constexpr std::uint16_t kCodeSegment = 0x1A2F;
// How long the key pause lets keys typed ahead arrive before dropping them.
constexpr std::chrono::milliseconds kTypeAheadPause{150};

// The report, the break text and the key pause are plain characters on
// standard output: on the page when that is the console, else on the stream.
void write_plain(Runtime& rt, std::string_view text) {
  if (rt.platform.stdout_is_console()) {
    rt.console.write_text(text);
  } else {
    rt.platform.write_stdout(text);
  }
}

void plain_end_line(Runtime& rt) {
  if (rt.platform.stdout_is_console()) {
    rt.console.end_line();
  } else {
    rt.platform.write_stdout("\n");
  }
}

// How the program ends after an error or the break: with the key pause, or
// at once where its page cannot be seen.
enum class KeyPause : bool { kWhereSeen, kNone };

[[noreturn]] void end_with_current_error(Runtime& rt, KeyPause pause = KeyPause::kWhereSeen);

int exit_status(std::int16_t error_number) {
  if (error_number == 0) return kNormalEndStatus;
  return error_number == kBreakError ? kBreakStatus : kErrorStopStatus;
}

[[noreturn]] void stop_report(Runtime& rt, std::int16_t number, std::uint32_t location,
                              std::uint16_t place) {
  rt.errors.trap = TrapState::kTrapOff;
  rt.errors.error_number = number;
  plain_end_line(rt);
  std::string line = stop_text(number, location);
  line += " of module ";
  line += kModuleName;
  line += " at address ";
  line += code_address_text(place);
  write_plain(rt, line);
  plain_end_line(rt);
  end_with_current_error(rt);
}

// The end of the program with the error number as it stands (0 after
// end_program, the stopping error, or the break): it picks the exit status, and
// a set one brings the key pause when the keyboard and screen are the console's
// and the page can be seen.
void end_with_current_error(Runtime& rt, KeyPause pause) {
  rt.errors.trap = TrapState::kTrapOff;
  const PrinterStatus printed = rt.platform.close_printer_device();
  rt.printer = PrinterPort{};
  // The last copy is handed over only now; if that fails, the end is the
  // stop report of the failure (whose own end finds the channel closed).
  if (printed != PrinterStatus::kOk) stop_report(rt, kDeviceIoError, rt.location, rt.location);
  rt.platform.speaker_off();
  rt.console.editing_cursor = CursorShape::kHidden;
  if (pause == KeyPause::kWhereSeen && rt.errors.error_number != 0 && rt.platform.stdin_is_console() &&
      rt.platform.stdout_is_console()) {
    Console& console = rt.console;
    console.end_line();
    console.write_text(kHitAnyKeyText);
    console.refresh();
    rt.platform.pause(kTypeAheadPause);
    rt.platform.discard_keys();
    Key key;
    rt.platform.wait_key(key);
    rt.platform.break_pending();
    console.end_line();
  }
  rt.console.refresh();
  rt.platform.restore();
  throw ProgramEnded{exit_status(rt.errors.error_number)};
}

}  // namespace

std::string_view error_message(std::int16_t number) {
  for (const Message& m : kMessages) {
    if (m.number == number) return m.text;
  }
  return "Unprintable error";
}

std::string stop_text(std::int16_t number, std::uint32_t location) {
  return std::string(error_message(number)) + " in line " + std::to_string(location);
}

std::string code_address_text(std::uint16_t place) {
  const auto offset = static_cast<unsigned>((0x0040u + place * 0x1Cu) & 0xFFFFu);
  char text[10];
  std::snprintf(text, sizeof text, "%04X:%04X", static_cast<unsigned>(kCodeSegment), offset);
  return text;
}

void statement_check(Runtime& rt) {
  if (rt.platform.break_pending()) stop_for_break(rt);
}

void begin_step(Runtime& rt, std::uint16_t location) {
  statement_check(rt);
  rt.location = location;
}

void raise_error(Runtime& rt, std::int16_t number) {
  // What the failing step had written stands on the page before anything
  // looks at it.
  rt.console.bring_up_to_date();
  ErrorState& errors = rt.errors;
  errors.error_number = number;
  errors.raised_location = rt.location;
  if (errors.trap == TrapState::kTrapOn && number > 0 && number <= kLastTrappableError) {
    errors.trapped_location = rt.location;
    errors.trap = TrapState::kTrapHandling;
    // The handler runs in place of the failing step and leaves only by
    // resume_at, trap_off or the end of the program.
    const Place handler = errors.handler;
    handler();
    stop_report(rt, number, errors.trapped_location, errors.raised_location);
  }
  stop_report(rt, number, rt.location, rt.location);
}

void trap_on(Runtime& rt, Place handler) {
  if (rt.errors.trap == TrapState::kTrapOn) return;  // a restart keeps its handler
  rt.errors.handler = std::move(handler);
  rt.errors.trap = TrapState::kTrapOn;
}

void trap_off(Runtime& rt) {
  ErrorState& errors = rt.errors;
  if (errors.trap != TrapState::kTrapHandling) {
    errors.trap = TrapState::kTrapOff;
    return;
  }
  errors.trap = TrapState::kTrapOff;
  std::int16_t number = errors.error_number;
  if (number <= 0 || number > kLastTrappableError) number = kIllegalFunctionCall;
  stop_report(rt, number, errors.trapped_location, errors.raised_location);
}

void resume_at(Runtime& rt, Place place) {
  if (rt.errors.trap != TrapState::kTrapHandling) raise_error(rt, kResumeWithoutError);
  rt.errors.error_number = 0;
  rt.errors.trap = TrapState::kTrapOn;
  throw ResumeRequest{std::move(place)};
}

void end_program(Runtime& rt) {
  rt.errors.error_number = 0;
  end_with_current_error(rt);
}

void stop_for_break(Runtime& rt) {
  // The break that brought the program here is acted on now: left noted, it
  // would end the key pause below before any key.
  rt.platform.break_pending();
  rt.platform.discard_keys();
  rt.errors.error_number = kBreakError;
  // While a notice stands in the page's place (a terminal too small for it),
  // neither the break text nor a key pause could be seen: the break ends the
  // program at once, its text on standard error after the terminal is given
  // back.
  if (rt.platform.stdout_is_console() && rt.platform.page_hidden()) {
    rt.platform.tell_at_end(kBreakText);
    end_with_current_error(rt, KeyPause::kNone);
  }
  write_plain(rt, kBreakText);
  end_with_current_error(rt);
}

}  // namespace bonferroni
