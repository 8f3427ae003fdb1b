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

// The bytes that turn a terminal of `size` showing `shown` into one showing
// `page`. With no `shown` (the first frame, or after a resize or a stop) the
// terminal is cleared and drawn whole. Only the part of the page that fits is
// drawn, and never so that the terminal wraps or scrolls.
std::string render_frame(const Page* shown, const Page& page, TerminalSize size);

// What gives the terminal back at the end: colours reset, the cursor shown in
// the terminal's own shape. Fixed, so a signal handler may write it.
inline constexpr std::string_view kTerminalResetText = "\x1b[0m\x1b[?25h\x1b[0 q";

// What the terminal is left with at the end: the cursor where the page has it
// (when that fits), then the reset text. The page itself stays on the screen.
std::string render_exit(const Page& page, TerminalSize size);

// The SGR sequence of a page attribute: foreground bits 0-3, background bits
// 4-6, blink bit 7, in the PC's colour order.
std::string attribute_sequence(std::uint8_t attribute);

}  // namespace bonferroni
