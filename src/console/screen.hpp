// The text screen: the page of cells with its cursor, pending wrap, colours and
// the scroll of rows 1 to 24 (row 25 is never scrolled).
#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>

#include "platform_interface/page.hpp"
#include "platform_interface/platform.hpp"

namespace bonferroni {

inline constexpr std::uint8_t kNormalAttribute = 7;    // light grey on black
inline constexpr std::uint8_t kReverseAttribute = 112;  // black on light grey
inline constexpr std::uint8_t kCarriageReturn = 13;
inline constexpr std::uint8_t kLineFeed = 10;
inline constexpr std::uint8_t kBell = 7;
inline constexpr int kScrollBottomRow = 24;
inline constexpr int kPendingWrapColumn = kScreenColumns + 1;

class Console {
 public:
  explicit Console(Platform& platform) : platform_(platform) {}

  Page page;
  int cursor_row = 1;     // 1..25
  int cursor_column = 1;  // 1..81; 81 is the pending wrap after column 80
  bool key_line_shown = true;
  bool cursor_visible = false;
  bool text_page_selected = false;
  std::uint8_t attribute = kNormalAttribute;
  // Set by the line editor while it waits for keys; overrides cursor_visible.
  CursorShape editing_cursor = CursorShape::kHidden;
  // Counts scrolls, so the line editor can follow its line when the page moves.
  unsigned long scroll_count = 0;

  // One byte at the cursor: printable codes go into the cell (after a pending
  // wrap); line feed and carriage return end the line; the bell rings.
  void write_char(std::uint8_t c);
  // The bytes of `text`, each as write_char; the fast path of progress lines.
  void write_text(std::string_view text);
  // Printable bytes that fit the rest of the row, straight into the cells:
  // write_text's common case, and the progress line's, which knows its texts
  // are printable and skips the check.
  void put_row_text(std::string_view text) {
    Cell* cell = &page.at(cursor_row, cursor_column);
    for (char c : text) *cell++ = Cell{static_cast<std::uint8_t>(c), attribute};
    cursor_column += static_cast<int>(text.size());
    refresh_soon();
  }
  void end_line();
  int current_column() const { return cursor_column == kPendingWrapColumn ? 1 : cursor_column; }

  void clear_screen();
  void hide_key_line();
  void set_colors(int new_foreground, int new_background);
  // Moves the cursor without any checks (the checked form is `locate`).
  void place_cursor(int row, int column) {
    cursor_row = row;
    cursor_column = column;
  }
  void fill_row(int row);

  // The display follows the page: `refresh` shows it now; `refresh_soon` shows
  // it when the last refresh is older than a frame, checking the clock only
  // every few hundred writes so the hot loops stay cheap.
  void refresh();
  void refresh_soon() {
    if (++writes_since_check_ >= kWritesPerClockCheck) check_refresh();
  }

 private:
  static constexpr unsigned kWritesPerClockCheck = 256;
  // A sixtieth of a second, rounded up to the clock's tick, so that frames
  // drawn at least this far apart never come more than 60 times a second.
  static constexpr auto kFrame = std::chrono::ceil<std::chrono::steady_clock::duration>(
      std::chrono::duration<std::int64_t, std::ratio<1, 60>>{1});
  void check_refresh();
  void scroll_up();

  Platform& platform_;
  unsigned writes_since_check_ = 0;
  std::chrono::steady_clock::time_point last_refresh_{};
};

}  // namespace bonferroni
