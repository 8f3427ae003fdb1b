/*
 * Decides what follows a run-time error: an overflow in the series exponential leads to a message,
 * a pause and a new start, and any other error goes on to the stop report. The handler only names
 * the place to resume; run_program catches that request, drops the failed frames, and then runs
 * the place before its main loop.
 */
#include "flow/overflow_trap.hpp"

#include <string_view>

#include "runtime/entry.hpp"
#include "runtime/errors.hpp"
#include "runtime/print.hpp"
#include "runtime/runtime.hpp"
#include "flow/locations.hpp"
#include "flow/start_up.hpp"
#include "math/series.hpp"

namespace bonferroni {
namespace {

constexpr std::string_view kOverflowMessageStart = "In line";
constexpr std::string_view kOverflowMessageEnd = "EXP(X) would overflow because ABS(X) > 87.336";
constexpr std::string_view kResumePrompt = "Press <ENTER> to resume.";

}  // namespace

bool is_exp_overflow(const ErrorState& errors) {
  // Both must match: an overflow at any other location is not taken here.
  return errors.error_number == kOverflowError && errors.trapped_location == kExpSeriesLocation;
}

// The page prints the line number as a number item, with a blank on each side.
std::string exp_overflow_text() {
  return std::string(kOverflowMessageStart) + " " + std::to_string(kExpSeriesLocation) + " " +
         std::string(kOverflowMessageEnd);
}

void handle_run_time_error(Runtime& rt, WorkingValues& values) {
  begin_step(rt, kErrorHandlerLocation);
  beep(rt);
  if (is_exp_overflow(rt.errors)) {
    // The references outlive this frame, since the values belong to run_program, which runs the
    // place later.
    resume_at(rt, [&rt, &values] { report_exp_overflow(rt, values); });
  }
  // Raises the pending error again with the trap off: the stop report.
  trap_off(rt);
}

void report_exp_overflow(Runtime& rt, WorkingValues& values) {
  begin_step(rt, kExpOverflowMessageLocation);
  print_empty_line(rt);
  begin_step(rt, kExpOverflowMessageLocation);
  // One statement spans the three items, so they share a line until the last ends it.
  PrintStatement statement;
  print_item(rt, statement, kOverflowMessageStart, ItemEnd::kContinue);
  print_item(rt, statement, static_cast<std::int32_t>(kExpSeriesLocation), ItemEnd::kContinue);
  print_item(rt, statement, kOverflowMessageEnd, ItemEnd::kEndLine);
  begin_step(rt, kResumePauseLocation);
  line_entry(rt, kResumePrompt, false);
  start_up(rt, values);
}

}  // namespace bonferroni
