// The start of the program, also where it starts again after an overflow of
// the series exponential: state reset, text page, trap, title and introduction.
#pragma once

#include <cstdint>
#include <string>

namespace bonferroni {

// Indented lines of the title screens (the box, the menu) start here.
inline constexpr std::int16_t kMarginColumn = 10;

struct Runtime;
struct WorkingValues;

void start_up(Runtime& rt, WorkingValues& values);
void reset_program_state(Runtime& rt, WorkingValues& values);
// Clears the screen and writes the title line; the cursor ends at row 4.
void show_title_screen(Runtime& rt);
// "05 Mar 1991": two-digit day, month name, four-digit year.
std::string make_date_text(Runtime& rt);
void show_introduction(Runtime& rt);

}  // namespace bonferroni
