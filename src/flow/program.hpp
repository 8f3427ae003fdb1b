// The program: start-up, the main menu loop and the option flows.
#pragma once

namespace bonferroni {

struct Runtime;

// Runs the program until menu choice 6; the stops of the error model end it by
// throwing ProgramEnded instead of returning.
void run_program(Runtime& rt);

}  // namespace bonferroni
