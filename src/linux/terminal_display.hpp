// The page on a terminal: the escape sequences and UTF-8 glyphs that make a
// terminal show a page, by difference from the page it shows already.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/page.hpp"

namespace bonferroni {

struct TerminalSize {
  int rows = kScreenRows;
  int columns = kScreenColumns;
  friend constexpr bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

// How a terminal is told the cursor's shape, and the text that gives it back at
// the end (the whole screen as the scroll region, with the cursor kept where it
// is; autowrap on again, which frames turn off while they draw; colours reset;
// the cursor shown in the terminal's own shape; fixed, so a signal handler may
// write it, even into a frame cut short). xterm-like
// terminals take the DECSCUSR codes; the Linux console has codes of its own,
// lower-half block included.
struct CursorCodes {
  std::string_view underline;
  std::string_view half_block;
  std::string_view reset_text;
};
inline constexpr CursorCodes kXtermCursorCodes{"\x1b[4 q", "\x1b[2 q",
                                               "\x1b" "7\x1b[r\x1b" "8\x1b[?7h\x1b[0m\x1b[?25h\x1b[0 q"};
inline constexpr CursorCodes kLinuxConsoleCursorCodes{"\x1b[?2c", "\x1b[?4c",
                                                      "\x1b" "7\x1b[r\x1b" "8\x1b[?7h\x1b[0m\x1b[?25h\x1b[?0c"};

// The codes for a terminal of type `term` (the TERM variable; empty when unset).
const CursorCodes& cursor_codes_for(std::string_view term);

// The bytes that turn a terminal of `size` showing `shown` into one showing
// `page`. With no `shown` (the first frame, or after a resize or a stop) the
// terminal is cleared and drawn whole. Only the part of the page that fits is
// drawn, and never so that the terminal wraps; where the page scrolled, the
// terminal scrolls its rows 1 to 24 too, and the scroll region is the whole
// screen again by the end of the frame. `colours`, when given, holds the
// attribute the terminal's colours are set to (-1: not known) and is left with
// the one the frame sets, so that unchanged colours are not sent again.
std::string render_frame(const Page* shown, const Page& page, TerminalSize size,
                         const CursorCodes& codes = kXtermCursorCodes, int* colours = nullptr);

// What the terminal is left with at the end: the cursor where the page has it
// (when that fits), then the reset text. The page itself stays on the screen.
std::string render_exit(const Page& page, TerminalSize size,
                        const CursorCodes& codes = kXtermCursorCodes);

// The SGR sequence of a page attribute: foreground bits 0-3, background bits
// 4-6, blink bit 7, in the PC's colour order.
std::string attribute_sequence(std::uint8_t attribute);

}  // namespace bonferroni
