#include "platform/page.hpp"

#include <gtest/gtest.h>

#include <string>

namespace bonferroni {
namespace {

// A page whose rows 1 to 24 each hold their own text, row 25 the key line.
Page numbered_page() {
  Page page;
  for (int r = 1; r <= kScreenRows; ++r) {
    const std::string text = "row " + std::to_string(r);
    for (std::size_t c = 0; c < text.size(); ++c) {
      page.at(r, static_cast<int>(c) + 1).character = static_cast<std::uint8_t>(text[c]);
    }
  }
  return page;
}

Page moved_up(const Page& page, int lines) {
  Page moved = page;
  for (int r = 1; r <= kScrollingRows; ++r) {
    moved.row(r) = r + lines <= kScrollingRows ? page.row(r + lines) : Page::Row{};
  }
  return moved;
}

TEST(PageTest, ScrolledLinesFindsTheMoveThatKeepsTheMostRows) {
  const Page shown = numbered_page();
  struct Case {
    const char* name;
    Page page;
    int lines;
  };
  Page edited_after_a_move = moved_up(shown, 2);
  edited_after_a_move.at(5, 1).character = '#';
  edited_after_a_move.at(24, 1).character = '#';
  Page key_line_changed = moved_up(shown, 1);
  key_line_changed.at(kScreenRows, 1).character = '#';
  Page mostly_edited = moved_up(shown, 3);
  for (int r = 1; r <= 12; ++r) mostly_edited.at(r, 1).character = '#';
  Page one_row_edited = shown;
  one_row_edited.at(10, 1).character = '#';
  Page colour_only = moved_up(shown, 1);
  colour_only.at(3, 1).attribute = 112;
  const Case cases[] = {
      {"unchanged", shown, 0},
      {"one line", moved_up(shown, 1), 1},
      {"three lines", moved_up(shown, 3), 3},
      {"all but one row", moved_up(shown, kScrollingRows - 1), kScrollingRows - 1},
      {"edited after the move", edited_after_a_move, 2},
      // The key line never scrolls: what it shows does not count.
      {"key line changed", key_line_changed, 1},
      // Standing still keeps 23 rows, no move any.
      {"one row edited, no move", one_row_edited, 0},
      // Still the move: 9 rows kept against none standing still.
      {"mostly edited after the move", mostly_edited, 3},
      // A cell is its character and its attribute.
      {"a colour changed after the move", colour_only, 1},
      {"all new", Page{}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(scrolled_lines(shown, c.page), c.lines) << c.name;
}

}  // namespace
}  // namespace bonferroni
