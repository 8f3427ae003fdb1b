#include "linux/terminal_display.hpp"

#include <algorithm>
#include <charconv>

#include "linux/cp437.hpp"

namespace bonferroni {
namespace {

// The PC's colour order (blue, green, cyan, red, ...) in the terminal's
// (red, green, yellow, blue, ...).
constexpr int kTerminalColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr std::string_view kClear = "\x1b[0m\x1b[H\x1b[2J";
constexpr std::string_view kHideCursor = "\x1b[?25l";
constexpr std::string_view kShowCursor = "\x1b[?25h";
// Autowrap off while cells are drawn: a glyph in the last column can never
// push the terminal onto the next line or scroll it.
constexpr std::string_view kWrapOff = "\x1b[?7l";
constexpr std::string_view kWrapOn = "\x1b[?7h";

void append_number(std::string& out, int n) {
  char digits[12];
  const auto result = std::to_chars(digits, digits + sizeof digits, n);
  out.append(digits, result.ptr);
}

void move_to(std::string& out, int row, int column) {
  out += "\x1b[";
  append_number(out, row);
  out += ';';
  append_number(out, column);
  out += 'H';
}

std::string_view shape_sequence(CursorShape shape, const CursorCodes& codes) {
  return shape == CursorShape::kHalfBlock ? codes.half_block : codes.underline;
}

// The rows that scroll, 1 to 24, as a scroll region; and the whole screen
// scrolling again, as the terminal had it (this also puts the cursor home).
constexpr std::string_view kScrollWindow = "\x1b[1;24r";
constexpr std::string_view kWholeScreenScrolls = "\x1b[r";

bool cursor_shown(const Page& page, int rows, int columns) {
  return page.cursor_shape != CursorShape::kHidden && page.cursor_row >= 1 &&
         page.cursor_row <= rows && page.cursor_column >= 1 && page.cursor_column <= columns;
}

}  // namespace

std::string attribute_sequence(std::uint8_t attribute) {
  const int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 0x07;
  std::string out = "\x1b[0;";
  if (attribute & 0x80) out += "5;";
  append_number(out, (foreground < 8 ? 30 : 90) + kTerminalColour[foreground & 7]);
  out += ';';
  append_number(out, 40 + kTerminalColour[background]);
  out += 'm';
  return out;
}

const CursorCodes& cursor_codes_for(std::string_view term) {
  return term == "linux" || term.starts_with("linux-") ? kLinuxConsoleCursorCodes
                                                       : kXtermCursorCodes;
}

std::string render_frame(const Page* shown, const Page& page, TerminalSize size,
                         const CursorCodes& codes, int* colours) {
  const int rows = std::clamp(size.rows, 0, kScreenRows);
  const int columns = std::clamp(size.columns, 0, kScreenColumns);
  const bool whole = shown == nullptr;
  std::string out;
  // The colours the terminal has set, when the last frame left them known.
  int attribute = -1;
  if (whole) {
    out += kClear;
    out += kHideCursor;
  } else if (colours != nullptr) {
    attribute = *colours;
  }

  // Where the page moved up within the scroll window, the terminal scrolls too
  // and the frame is drawn against the moved rows; the rows it brings in at
  // the bottom hold nothing known and are drawn whole.
  Page moved;
  bool fresh[kScreenRows + 1] = {};
  const Page* before = shown;
  const int lines = whole || rows < kScrollingRows ? 0 : scrolled_lines(*shown, page);
  if (lines > 0) {
    out += kScrollWindow;
    move_to(out, kScrollingRows, 1);
    out.append(static_cast<std::size_t>(lines), '\n');
    out += kWholeScreenScrolls;
    moved = *shown;
    for (int r = 1; r <= kScrollingRows; ++r) {
      if (r + lines <= kScrollingRows) {
        moved.row(r) = shown->row(r + lines);
      } else {
        fresh[r] = true;
      }
    }
    before = &moved;
  }

  bool drew = false;
  int at_row = 0;
  int at_column = 0;
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= columns; ++c) {
      const PageCell& cell = page.at(r, c);
      if (!whole && !fresh[r] && before->at(r, c) == cell) continue;
      if (!drew) {
        out += kWrapOff;
        drew = true;
      }
      if (r != at_row || c != at_column) move_to(out, r, c);
      if (cell.attribute != attribute) {
        attribute = cell.attribute;
        out += attribute_sequence(cell.attribute);
      }
      out += cp437_glyph(cell.character);
      at_row = r;
      at_column = c + 1;
    }
  }
  if (drew) out += kWrapOn;
  if (colours != nullptr) *colours = attribute;

  // The cursor is shown or hidden only when that changes; a frame that ends
  // with it shown leaves it where the page has it.
  const bool visible = cursor_shown(page, rows, columns);
  const bool was_visible = !whole && cursor_shown(*shown, rows, columns);
  if (visible) {
    const bool in_place = was_visible && out.empty() && shown->cursor_row == page.cursor_row &&
                          shown->cursor_column == page.cursor_column;
    if (!in_place) move_to(out, page.cursor_row, page.cursor_column);
    if (whole || shown->cursor_shape != page.cursor_shape) out += shape_sequence(page.cursor_shape, codes);
    if (!was_visible) out += kShowCursor;
  } else if (was_visible) {
    out += kHideCursor;
  }
  return out;
}

std::string render_exit(const Page& page, TerminalSize size, const CursorCodes& codes) {
  std::string out;
  if (page.cursor_row <= size.rows && page.cursor_column <= size.columns) {
    move_to(out, page.cursor_row, page.cursor_column);
  }
  out += codes.reset_text;
  return out;
}

}  // namespace bonferroni
