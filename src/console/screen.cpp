/*
 * Puts bytes into the page's cells, moves the cursor and scrolls, and presents the page at a
 * limited rate. A character in column 80 leaves the cursor at 81, and the line ends only when
 * another printable character or a line end follows, so a full row does not scroll early.
 */
#include "console/screen.hpp"

#include <algorithm>

namespace bonferroni {

void Console::write_char(std::uint8_t c) {
  if (c >= 32) {
    if (cursor_column == kPendingWrapColumn) end_line();
    page.at(cursor_row, cursor_column) = Cell{c, attribute};
    ++cursor_column;
    refresh_soon();
  } else if (c == kLineFeed || c == kCarriageReturn) {
    end_line();
  } else if (c == kBell) {
    platform_.bell();
  }
}

namespace {

bool all_printable(const char* text, std::size_t count) {
  bool printable = true;
  // Without the cast, codes from 128 up would be negative where char is signed, and would fail the
  // test.
  for (std::size_t k = 0; k < count; ++k) printable &= static_cast<std::uint8_t>(text[k]) >= 32;
  return printable;
}

}  // namespace

void Console::write_text(std::string_view text) {
  // The common case, printable text that fits on the row, goes straight into
  // the cells; anything else byte by byte.
  const auto room = static_cast<std::size_t>(kPendingWrapColumn - cursor_column);
  if (text.size() <= room && all_printable(text.data(), text.size())) {
    put_row_text(text);
    return;
  }
  for (char c : text) write_char(static_cast<std::uint8_t>(c));
  refresh_soon();
}

void Console::end_line() {
  cursor_column = 1;
  // A line end on row 25 counts as one on row 24: rows 1 to 24 scroll and the cursor leaves the
  // bottom row.
  if (cursor_row == kScreenRows) cursor_row = kScrollBottomRow;
  if (cursor_row == kScrollBottomRow) {
    scroll_up();
  } else {
    ++cursor_row;
  }
}

void Console::scroll_up() {
  // Runs from the top down so that each row is copied before it is overwritten.
  for (int row = 1; row < kScrollBottomRow; ++row) page.row(row) = page.row(row + 1);
  fill_row(kScrollBottomRow);
  ++scroll_count;
}

void Console::fill_row(int row) { page.row(row).fill(Cell{' ', attribute}); }

void Console::clear_screen() {
  for (int row = 1; row <= kScreenRows; ++row) fill_row(row);
  place_cursor(1, 1);
}

void Console::hide_key_line() {
  if (key_line_shown) fill_row(kScreenRows);
  key_line_shown = false;
}

void Console::set_colors(int new_foreground, int new_background) {
  // Foreground 20 on background 1 gives 16 + 4 + 128 = 148.
  attribute = static_cast<std::uint8_t>((new_background % 8) * 16 + (new_foreground % 16) +
                                        (new_foreground >= 16 ? 128 : 0));
}

void Console::refresh() {
  page.cursor_row = cursor_row;
  // The pending wrap column 81 has no cell, so the cursor is shown at 80 while cursor_column keeps
  // the wrap.
  page.cursor_column = std::min(cursor_column, kScreenColumns);
  if (editing_cursor != CursorShape::kHidden) {
    page.cursor_shape = editing_cursor;
  } else {
    page.cursor_shape = cursor_visible ? CursorShape::kUnderline : CursorShape::kHidden;
  }
  platform_.present(page);
  last_refresh_ = platform_.now();
  writes_since_check_ = 0;
}

void Console::check_refresh() {
  writes_since_check_ = 0;
  if (platform_.now() - last_refresh_ >= kFrame) refresh();
}

}  // namespace bonferroni
