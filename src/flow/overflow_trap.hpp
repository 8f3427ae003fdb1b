// The program's error handler: an overflow of the series exponential restarts
// the program; every other run-time error stops it.
#pragma once

#include <string>

namespace bonferroni {

struct Runtime;
struct WorkingValues;
struct ErrorState;

// The error the handler takes: an overflow of the series exponential.
bool is_exp_overflow(const ErrorState& errors);
// Its message as the page shows it: "In line 21 EXP(X) would overflow ...".
std::string exp_overflow_text();

// Named by start_up as the trap's handler; it never returns to the failed step.
void handle_run_time_error(Runtime& rt, WorkingValues& values);
// The message, the Enter pause and the start-up again.
void report_exp_overflow(Runtime& rt, WorkingValues& values);

}  // namespace bonferroni
