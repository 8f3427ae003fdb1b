// The page needs 80 x 25 cells. On a smaller terminal (or one that reports
// no size at all) a short notice stands in for it, in the space there is,
// until the terminal is large enough to draw the page whole.
#pragma once

#include <string>
#include <vector>

#include "linux/terminal_display.hpp"

namespace bonferroni {

bool page_fits(TerminalSize size);

// "bonferroni needs 80 x 25; this terminal is 60 x 20", cut into lines at
// the blanks to fit the terminal's width (a word wider than that is cut
// itself) and no more lines than it has rows. A terminal that reports no
// size gets the notice on one line.
std::vector<std::string> size_notice_lines(TerminalSize size);

// The bytes that clear the terminal and show the notice, cursor hidden.
std::string render_size_notice(TerminalSize size);

// What the terminal is left with at the end while the notice stands: the
// cursor at the start of the row below it, then the reset text.
std::string render_size_notice_exit(TerminalSize size, const CursorCodes& codes);

}  // namespace bonferroni
