// Texts from outside the program (a spooler's complaint, a destination or an
// argument the user typed) made safe for one line on standard error.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bonferroni {

// The text on one line: line ends and tabs become single spaces (runs of them
// one), leading and trailing blanks go, every other control byte, a byte that
// is not part of valid UTF-8 and the C1 controls become "?", so nothing of it
// can act on the terminal. At most `limit` bytes are taken, cut at a whole
// character, with "..." after a cut.
std::string one_line_text(std::string_view text, std::size_t limit = 300);

}  // namespace bonferroni
