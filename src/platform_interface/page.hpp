// The 80 x 25 text page as the display shows it: code page 437 bytes with their
// attributes, and the cursor. The console services write it; the display layer
// reads it.
#pragma once

#include <array>
#include <cstdint>

namespace bonferroni {

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;

struct Cell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 7;
  friend constexpr bool operator==(const Cell&, const Cell&) = default;
};

enum class CursorShape : std::uint8_t { kHidden, kUnderline, kHalfBlock };

class Page {
 public:
  using Row = std::array<Cell, kScreenColumns>;

  // Rows and columns count from 1.
  Cell& at(int row, int column) { return cells_[row - 1][column - 1]; }
  const Cell& at(int row, int column) const { return cells_[row - 1][column - 1]; }
  Row& row(int row) { return cells_[row - 1]; }
  const Row& row(int row) const { return cells_[row - 1]; }

  // Where the display shows the cursor (column 1..80) and in which shape.
  int cursor_row = 1;
  int cursor_column = 1;
  CursorShape cursor_shape = CursorShape::kHidden;

 private:
  std::array<Row, kScreenRows> cells_{};
};

}  // namespace bonferroni
