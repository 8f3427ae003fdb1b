#include "runtime/screen.hpp"

#include <algorithm>
#include <bit>

#include "runtime/number_text.hpp"

namespace bonferroni {

void Console::write_char(std::uint8_t c) {
  bring_up_to_date();
  if (c >= 32) {
    if (cursor_column == kPendingWrapColumn) end_line();
    page_.at(cursor_row, cursor_column) = PageCell{c, attribute};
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
  bring_up_to_date();
  cursor_column = 1;
  if (cursor_row == kScreenRows) cursor_row = kScrollBottomRow;
  if (cursor_row == kScrollBottomRow) {
    scroll_up();
  } else {
    ++cursor_row;
  }
}

// Out of line, so the hot progress write stays small.
[[gnu::noinline]] void Console::write_pending() {
  // The row as the texts written one after another leave it. Each starts at
  // the same column, so a cell shows the latest text that reaches it: the
  // last text whole, then, going back, of each earlier text only the cells
  // past every later one. An earlier text whose longest possible length does
  // not pass them changes nothing and is not even formatted.
  const auto key = pending_key_;
  const std::uint32_t label = static_cast<std::uint32_t>(key);
  const auto in = static_cast<std::uint8_t>(key >> 32);
  PageCell* const start = &page_.at(static_cast<int>(key >> 48), static_cast<int>((key >> 40) & 0xFF));
  char text[sizeof label + kMostPlainRealText + 1];
  std::memcpy(text, &label, sizeof label);
  constexpr int kLabelAndBlank = sizeof label + 1;
  const int last = pending_count_ - 1;
  const auto write = [&](double value, int covered) {
    char* end = write_plain_real(text + sizeof label, value);
    *end++ = ' ';
    const int length = static_cast<int>(end - text);
    for (int c = covered; c < length; ++c) start[c] = PageCell{static_cast<std::uint8_t>(text[c]), in};
    return std::max(covered, length);
  };
  double shown = pending_values_[static_cast<std::size_t>(last)];
  int covered = write(shown, 0);
  if (kLabelAndBlank + longest_plain_real(pending_values_.data(), last) > covered) {
    for (int i = last - 1; i >= 0; --i) {
      const double value = pending_values_[static_cast<std::size_t>(i)];
      // The same value has the same text, already in.
      if (std::bit_cast<std::uint64_t>(value) == std::bit_cast<std::uint64_t>(shown) ||
          kLabelAndBlank + longest_plain_real(value) <= covered) {
        continue;
      }
      covered = write(value, covered);
      shown = value;
    }
  }
  pending_count_ = 0;
}

[[gnu::noinline]] bool Console::check_passes_without_frame() {
  // The check that check_refresh makes at one of the two counts; without a
  // frame it only starts the count again. Texts written at once leave both
  // counts to their writes.
  if (progress_wait_limit_ == 0 || platform_.now() - last_refresh_ >= kFrame) return false;
  writes_since_check_ = writes_since_check_ + 1 >= kWritesPerClockCheck ? 1 : 0;
  return true;
}

[[gnu::noinline]] void Console::put_progress_now(std::string_view label, double value) {
  bring_up_to_date();
  const int start = cursor_column;
  put_row_text(label);
  char text[kMostPlainRealText + 1];
  char* end = write_plain_real(text, value);
  *end++ = ' ';
  put_row_text(std::string_view(text, static_cast<std::size_t>(end - text)));
  cursor_column = start;
}

void Console::scroll_up() {
  for (int row = 1; row < kScrollBottomRow; ++row) page_.row(row) = page_.row(row + 1);
  fill_row(kScrollBottomRow);
  ++scroll_count;
}

void Console::fill_row(int row) {
  bring_up_to_date();
  page_.row(row).fill(PageCell{' ', attribute});
}

void Console::clear_screen() {
  for (int row = 1; row <= kScreenRows; ++row) fill_row(row);
  place_cursor(1, 1);
}

void Console::hide_key_line() {
  if (key_line_shown) fill_row(kScreenRows);
  key_line_shown = false;
}

void Console::set_colors(int new_foreground, int new_background) {
  attribute = static_cast<std::uint8_t>((new_background % 8) * 16 + (new_foreground % 16) +
                                        (new_foreground >= 16 ? 128 : 0));
}

void Console::refresh() {
  bring_up_to_date();
  page_.cursor_row = cursor_row;
  page_.cursor_column = std::min(cursor_column, kScreenColumns);
  if (editing_cursor != CursorShape::kHidden) {
    page_.cursor_shape = editing_cursor;
  } else {
    page_.cursor_shape = cursor_visible ? CursorShape::kUnderline : CursorShape::kHidden;
  }
  platform_.present(page_);
  last_refresh_ = platform_.now();
  writes_since_check_ = 0;
}

void Console::check_refresh() {
  writes_since_check_ = 0;
  if (platform_.now() - last_refresh_ >= kFrame) refresh();
}

}  // namespace bonferroni
