// The 80 x 25 text page as the display shows it: code page 437 bytes with their
// attributes, and the cursor. The console services write it; the display layer
// reads it.
#pragma once

#include <array>
#include <cstdint>

namespace bonferroni {

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;

struct PageCell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 7;
  friend constexpr bool operator==(const PageCell&, const PageCell&) = default;
};

enum class CursorShape : std::uint8_t { kHidden, kUnderline, kHalfBlock };

class Page {
 public:
  using Row = std::array<PageCell, kScreenColumns>;

  // Rows and columns count from 1.
  PageCell& at(int row, int column) { return cells_[row - 1][column - 1]; }
  const PageCell& at(int row, int column) const { return cells_[row - 1][column - 1]; }
  Row& row(int row) { return cells_[row - 1]; }
  const Row& row(int row) const { return cells_[row - 1]; }

  // Where the display shows the cursor (column 1..80) and in which shape.
  int cursor_row = 1;
  int cursor_column = 1;
  CursorShape cursor_shape = CursorShape::kHidden;

 private:
  std::array<Row, kScreenRows> cells_{};
};

// Rows 1 to 24 scroll; row 25, the key line, never does.
inline constexpr int kScrollingRows = kScreenRows - 1;

// How many rows `page` stands moved up from `shown` within the scrolling rows:
// the move that leaves the most rows as they are, when it beats no move; 0
// otherwise. The display scrolls the terminal by it, and the progress trail's
// records tell a frame by it.
inline int scrolled_lines(const Page& shown, const Page& page) {
  const auto kept = [&](int lines) {
    int same = 0;
    for (int r = 1; r + lines <= kScrollingRows; ++r) same += page.row(r) == shown.row(r + lines);
    return same;
  };
  int best = 0;
  int best_kept = kept(0);
  // A move keeps at most the rows it leaves on the screen.
  for (int lines = 1; lines < kScrollingRows && kScrollingRows - lines > best_kept; ++lines) {
    const int same = kept(lines);
    if (same > best_kept) {
      best = lines;
      best_kept = same;
    }
  }
  return best;
}

}  // namespace bonferroni
