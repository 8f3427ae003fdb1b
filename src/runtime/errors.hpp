// Run-time errors: the trap that hands them to the program's handler, the stop
// report for the ones it does not take, the end of the program, and the
// statement check that acts on the break key.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace bonferroni {

struct Runtime;

inline constexpr std::int16_t kIllegalFunctionCall = 5;
inline constexpr std::int16_t kOverflowError = 6;
inline constexpr std::int16_t kDivisionByZero = 11;
inline constexpr std::int16_t kTypeMismatch = 13;
inline constexpr std::int16_t kResumeWithoutError = 20;
inline constexpr std::int16_t kDeviceTimeout = 24;
inline constexpr std::int16_t kDeviceFault = 25;
inline constexpr std::int16_t kOutOfPaperError = 27;
inline constexpr std::int16_t kDeviceIoError = 57;
inline constexpr std::int16_t kInputPastEnd = 62;
inline constexpr std::int16_t kDeviceUnavailable = 68;
// The largest number the trap takes; numbers above are failures of the system.
inline constexpr std::int16_t kLastTrappableError = 255;
// The break key ends the program with an error number of its own, never trapped.
inline constexpr std::int16_t kBreakError = 1000;

inline constexpr std::string_view kModuleName = "BONFERRO";
inline constexpr std::string_view kHitAnyKeyText = "Hit any key to return to system";
inline constexpr std::string_view kBreakText = "*Break*";

enum class TrapState : std::uint8_t { kTrapOff, kTrapOn, kTrapHandling };

// A place in the program where work goes on: the handler, or the place that
// `resume_at` continues at.
using Place = std::function<void()>;

struct ErrorState {
  TrapState trap = TrapState::kTrapOff;
  Place handler;
  std::int16_t error_number = 0;
  std::uint32_t trapped_location = 0;  // the step whose error a trap took, as its handler sees it
  std::uint16_t raised_location = 0;   // the step that raised the last error
};

// The process's exit status for each end of the program.
inline constexpr int kNormalEndStatus = 0;
inline constexpr int kErrorStopStatus = 1;
// The convention for a program that the interrupt key ended: 128 + SIGINT.
inline constexpr int kBreakStatus = 130;

// Thrown at every end (end_program, the stop report, the break) once the
// platform is given back; only the process entry (or a test) catches it, and
// exits with `status`.
struct ProgramEnded {
  int status = kNormalEndStatus;
};

// Thrown by `resume_at`: the frame of `run_program` catches it, drops the work
// that was running and goes on at `place`.
struct ResumeRequest {
  Place place;
};

std::string_view error_message(std::int16_t number);

// Every step of the program begins here: the statement check, and the location
// number that an error raised by the step carries.
void begin_step(Runtime& rt, std::uint16_t location);
void statement_check(Runtime& rt);

[[noreturn]] void raise_error(Runtime& rt, std::int16_t number);
void trap_on(Runtime& rt, Place handler);
void trap_off(Runtime& rt);
[[noreturn]] void resume_at(Runtime& rt, Place place);
// The normal end: clears the error number, so no key pause and status 0.
[[noreturn]] void end_program(Runtime& rt);
// The break key: "*Break*" at the cursor, then the end with the key pause.
[[noreturn]] void stop_for_break(Runtime& rt);

// The stop report's words before the module: "Overflow in line 430".
std::string stop_text(std::int16_t number, std::uint32_t location);

// The code address that the stop report shows for a failing step.
std::string code_address_text(std::uint16_t place);

}  // namespace bonferroni
