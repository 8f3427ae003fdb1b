// Texts from outside the program (a spooler's complaint, a destination or an
// argument the user typed) made safe for one line on standard error.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bonferroni {

// What becomes of blanks, tabs and line ends.
enum class Blanks {
  // Line ends and tabs become single spaces (runs of them one), and leading
  // and trailing ones go: a message's words on one line.
  kJoined,
  // Every blank stays where it is and tabs and line ends are control bytes
  // like the others: a quote of what the user gave, whole.
  kKept,
};

// The text on one line. Every control byte, a byte that is not part of valid
// UTF-8, the C1 controls and the Unicode format characters (the bidirectional
// controls, zero-width characters and the rest of their kind, and the line and
// paragraph separators) become "?", so nothing of it can act on the terminal
// or make the line read other than it is. At most `limit` bytes are taken, cut
// at a whole character, with "..." after a cut.
std::string one_line_text(std::string_view text, std::size_t limit = 300, Blanks blanks = Blanks::kJoined);

// The text as it may reach a terminal whole, lines and all: tabs and line
// feeds stay, and everything else that one_line_text shows as "?" (control
// bytes, bytes that are not valid UTF-8, C1 controls, the unseen format
// characters such as U+202E) is "?" here too. Appended to `out`.
void append_terminal_text(std::string& out, std::string_view text);

}  // namespace bonferroni
