// The program's error handler: an overflow of the series exponential restarts
// the program; every other run-time error stops it.
#pragma once

namespace bonferroni {

struct Runtime;
struct WorkingValues;

// Named by start_up as the trap's handler; it never returns to the failed step.
void handle_run_time_error(Runtime& rt, WorkingValues& values);
// The message, the Enter pause and the start-up again.
void report_exp_overflow(Runtime& rt, WorkingValues& values);

}  // namespace bonferroni
