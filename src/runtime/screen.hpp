// The text screen: the page of cells with its cursor, pending wrap, colours and
// the scroll of rows 1 to 24 (row 25 is never scrolled).
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/page.hpp"
#include "platform/platform.hpp"

namespace bonferroni {

inline constexpr std::uint8_t kNormalAttribute = 7;    // light grey on black
inline constexpr std::uint8_t kReverseAttribute = 112;  // black on light grey
inline constexpr std::uint8_t kCarriageReturn = 13;
inline constexpr std::uint8_t kLineFeed = 10;
inline constexpr std::uint8_t kBell = 7;
inline constexpr int kScrollBottomRow = kScrollingRows;
inline constexpr int kPendingWrapColumn = kScreenColumns + 1;

// How progress texts go into the page: waiting while nothing can see them, or
// each at once. The two leave every frame and the page alike; writing at once
// is there so that a test can hold the waiting texts to the writes they stand for.
enum class ProgressWrites : std::uint8_t { kWhenSeen, kAtOnce };

class Console {
 public:
  explicit Console(Platform& platform, ProgressWrites writes = ProgressWrites::kWhenSeen)
      : platform_(platform),
        progress_wait_limit_(writes == ProgressWrites::kAtOnce ? 0 : kWritesPerClockCheck) {}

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
  // The bytes of `text`, each as write_char.
  void write_text(std::string_view text);
  // Printable bytes that fit the rest of the row, straight into the cells:
  // write_text's common case.
  void put_row_text(std::string_view text) {
    bring_up_to_date();
    PageCell* cell = &page_.at(cursor_row, cursor_column);
    const std::uint8_t in = attribute;
    for (char c : text) *cell++ = PageCell{static_cast<std::uint8_t>(c), in};
    cursor_column += static_cast<int>(text.size());
    refresh_soon();
  }
  // A progress text at the cursor: the 4-character label, then the value's
  // plain text and a blank, as two writes (the print list's two items). The
  // cursor must leave room for the longest such text; it is back where the
  // text began at the end, for the caller to move on. Until something can see
  // it, the text only waits in a record; the cells and every frame are what
  // writing it at once makes them.
  void put_progress(std::string_view label, double value) {
    const std::uint64_t key = progress_key(label);
    if (pending_count_ != 0 && (key != pending_key_ || pending_count_ == kMostPending)) {
      write_pending();
    }
    if (!clock_lets_progress_wait()) {
      put_progress_now(label, value);
      return;
    }
    pending_key_ = key;
    pending_values_[static_cast<std::size_t>(pending_count_++)] = value;
  }
  // Progress texts may wait while nothing can see them. This writes the
  // waiting ones into the row; every other write to the page, every refresh
  // and every run-time error does it first.
  void bring_up_to_date() {
    if (pending_count_ != 0) write_pending();
  }
  // The page as it stands, every waiting text written into it first.
  const Page& page() {
    bring_up_to_date();
    return page_;
  }
  // One cell, written as it is (control codes included).
  void put_cell(int row, int column, PageCell cell) {
    bring_up_to_date();
    page_.at(row, column) = cell;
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
  void write_pending();
  void put_progress_now(std::string_view label, double value);
  // The two counts of a progress write, as refresh_soon makes them: true when
  // no frame comes of them, so the text may wait. Texts written at once have
  // a limit of 0 and never take this branch.
  bool clock_lets_progress_wait() {
    if (writes_since_check_ + 2 < progress_wait_limit_) {
      writes_since_check_ += 2;
      return true;
    }
    return check_passes_without_frame();
  }
  bool check_passes_without_frame();
  // Where and how a progress text goes: its label, row, column and attribute.
  std::uint64_t progress_key(std::string_view label) const {
    std::uint32_t packed;
    std::memcpy(&packed, label.data(), sizeof packed);
    return std::uint64_t{packed} | std::uint64_t{attribute} << 32 |
           static_cast<std::uint64_t>(cursor_column) << 40 | static_cast<std::uint64_t>(cursor_row) << 48;
  }

  // The waiting progress texts, oldest first, all with one progress_key;
  // anything else writes them out first.
  static constexpr int kMostPending = 1024;
  std::array<double, kMostPending> pending_values_;
  std::uint64_t pending_key_ = 0;
  int pending_count_ = 0;

  Platform& platform_;
  Page page_;
  // How far the write count may be from a clock check for a progress text to
  // wait: kWritesPerClockCheck, or 0 when every text is written at once.
  const unsigned progress_wait_limit_;
  unsigned writes_since_check_ = 0;
  std::chrono::steady_clock::time_point last_refresh_{};
};

}  // namespace bonferroni
