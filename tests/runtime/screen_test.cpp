/*
 * Drives the console directly and through the print, tab, locate and search calls, then reads back
 * page cells, the cursor and what the scripted platform recorded. Rows 1 to 24 scroll while row 25
 * stands still, and locate refuses row 25 until the key line is hidden. A full line leaves the
 * cursor at column 81, a pending wrap that the next character or line end resolves. The current
 * attribute is shared state: it colours later writes and also the blanks left by clearing and
 * scrolling.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "runtime/print.hpp"
#include "runtime/runtime.hpp"
#include "math/f_statistic.hpp"
#include "support/raised_error.hpp"
#include "support/runtime_test.hpp"
#include "support/scripted_platform.hpp"

namespace bonferroni {
namespace {

using test_support::row_trimmed;

struct ScreenTest : test_support::TrappedRuntimeTest<> {
  // Refers to the runtime's own console, so direct calls and calls through rt act on the same page
  // and cursor.
  Console& console = rt.console;
};

TEST_F(ScreenTest, EightyCharactersLeaveThePendingWrapAndOneLineEnd) {
  console.write_text(std::string(80, 'x'));
  EXPECT_EQ(console.cursor_column, 81);
  EXPECT_EQ(console.current_column(), 1);
  EXPECT_EQ(console.cursor_row, 1);
  // The line end uses up the pending wrap: the cursor goes down one row, not two, and no empty
  // line appears.
  console.end_line();
  EXPECT_EQ(console.cursor_row, 2);
  EXPECT_EQ(console.cursor_column, 1);
  // The 81st printable character wraps before it is written.
  console.write_text(std::string(81, 'y'));
  EXPECT_EQ(row_trimmed(console.page(), 3), "y");
}

TEST_F(ScreenTest, LineEndOnRow24ScrollsAndKeepsRow25) {
  console.hide_key_line();
  console.place_cursor(25, 1);
  console.write_text("kept");
  console.place_cursor(1, 1);
  console.write_text("first");
  console.place_cursor(2, 1);
  console.write_text("second");
  // Set before the scroll, so the attribute of the new blank row 24 shows that it is filled with
  // the current colours.
  console.set_colors(0, 7);
  console.place_cursor(24, 1);
  console.write_text("bottom");
  console.end_line();
  EXPECT_EQ(row_trimmed(console.page(), 1), "second");
  EXPECT_EQ(row_trimmed(console.page(), 23), "bottom");
  EXPECT_EQ(row_trimmed(console.page(), 24), "");
  EXPECT_EQ(console.page().at(24, 1).attribute, kReverseAttribute);
  EXPECT_EQ(row_trimmed(console.page(), 25), "kept");
  EXPECT_EQ(console.cursor_row, 24);
  // A line end on row 25 is taken as one on row 24.
  console.place_cursor(25, 5);
  console.end_line();
  EXPECT_EQ(console.cursor_row, 24);
  EXPECT_EQ(row_trimmed(console.page(), 25), "kept");
}

// A line feed and a carriage return each end the line on their own here. The bell character rings
// and leaves no cell on the page.
TEST_F(ScreenTest, ControlCharactersEndTheLineOrRing) {
  console.write_text("a\nb\rc\x07");
  EXPECT_EQ(row_trimmed(console.page(), 1), "a");
  EXPECT_EQ(row_trimmed(console.page(), 2), "b");
  EXPECT_EQ(row_trimmed(console.page(), 3), "c");
  EXPECT_EQ(platform.bells, 1);
}

TEST_F(ScreenTest, ColoursApplyToLaterWritesOnly) {
  console.write_text("a");
  console.set_colors(0, 7);
  console.write_text("b");
  console.set_colors(7, 0);
  console.write_text("c");
  EXPECT_EQ(console.page().at(1, 1).attribute, kNormalAttribute);
  EXPECT_EQ(console.page().at(1, 2).attribute, kReverseAttribute);
  EXPECT_EQ(console.page().at(1, 3).attribute, kNormalAttribute);
  console.set_colors(17, 9);  // blinking foreground, background taken mod 8
  // 17 is 16 + 1: the 16 becomes the blink bit, 128, and the 1 is the foreground. Background 9 mod
  // 8 is 1 and counts sixteenfold, 145 in all.
  EXPECT_EQ(console.attribute, 1 * 16 + 1 + 128);
}

TEST_F(ScreenTest, LocateFormsAndRefusals) {
  console.place_cursor(7, 30);
  // An omitted argument leaves its part alone: here the row stays 7, and a call with only the
  // third argument changes just the cursor's visibility.
  locate(rt, std::nullopt, 1);
  EXPECT_EQ(console.cursor_row, 7);
  EXPECT_EQ(console.cursor_column, 1);
  locate(rt, 4, 1);
  EXPECT_EQ(console.cursor_row, 4);
  locate(rt, std::nullopt, std::nullopt, 1);
  EXPECT_TRUE(console.cursor_visible);
  EXPECT_EQ(console.cursor_row, 4);

  struct Case {
    std::optional<int> row, column, visible;
  };
  // Each case breaks one rule: row 25 while the key line is shown, row 0, column 0, column 81,
  // visibility 2. A refusal must leave the cursor where it was.
  for (const Case& c : {Case{25, 1, {}}, Case{0, 1, {}}, Case{{}, 0, {}}, Case{{}, 81, {}},
                        Case{{}, {}, 2}}) {
    EXPECT_EQ(test_support::raised_by([&] { locate(rt, c.row, c.column, c.visible); }).number,
              kIllegalFunctionCall);
    EXPECT_EQ(console.cursor_row, 4);
    EXPECT_EQ(console.cursor_column, 1);
  }
  console.hide_key_line();
  locate(rt, 25, 1);
  EXPECT_EQ(console.cursor_row, 25);
}

TEST_F(ScreenTest, PlainItemsFollowTheFitRuleAndTheContinueMark) {
  PrintStatement screen;
  print_item(rt, screen, std::string_view("LOG "), ItemEnd::kContinue);
  print_item(rt, screen, 0.6931471805599453, ItemEnd::kContinue);
  EXPECT_EQ(row_trimmed(console.page(), 1), "LOG  .6931471805599453");
  // "LOG " takes 4 columns and the number 19: a sign blank, the point, 16 digits and a trailing
  // blank. That ends in column 23.
  EXPECT_EQ(console.cursor_column, 24);  // after the trailing space

  console.clear_screen();
  print_item(rt, screen, std::string_view("In line"), ItemEnd::kContinue);
  print_item(rt, screen, std::int32_t{21}, ItemEnd::kContinue);
  print_item(rt, screen, std::string_view("EXP(X) would overflow because ABS(X) > 87.336"),
             ItemEnd::kEndLine);
  EXPECT_EQ(row_trimmed(console.page(), 1),
            "In line 21 EXP(X) would overflow because ABS(X) > 87.336");
  EXPECT_EQ(console.cursor_row, 2);

  // Too long for the rest of the line: a new line first, unless at column 1.
  console.place_cursor(5, 70);
  // Columns 70 to 80 hold eleven characters, one too few, so the item moves to row 6 whole. The 90
  // characters below start at column 1, where a new line would gain nothing, and simply wrap.
  print_item(rt, screen, std::string_view("twelve chars"), ItemEnd::kContinue);
  EXPECT_EQ(row_trimmed(console.page(), 6), "twelve chars");
  console.place_cursor(8, 1);
  print_item(rt, screen, std::string_view(std::string(90, 'w')), ItemEnd::kContinue);
  EXPECT_EQ(row_trimmed(console.page(), 8), std::string(80, 'w'));
  // From the pending wrap any non-empty item starts a new line.
  console.place_cursor(10, 81);
  print_item(rt, screen, std::string_view("z"), ItemEnd::kContinue);
  EXPECT_EQ(row_trimmed(console.page(), 11), "z");
  // An empty item that ends the statement prints an empty line.
  console.place_cursor(12, 1);
  print_item(rt, screen, std::string_view(""), ItemEnd::kEndLine);
  EXPECT_EQ(console.cursor_row, 13);
}

// Targets wrap at the line width: 81 counts as column 1, and so does 0. A target left of the
// cursor ends the line first: from column 20 to 10 means a new row and nine blanks. A pending wrap
// at 81 also ends the line.
TEST_F(ScreenTest, TabRule) {
  PrintStatement screen;
  struct Case {
    int start_column;
    std::int16_t n;
    int spaces;       // written before the target
    bool new_line;    // the line was ended first
  };
  for (const Case& c : {Case{1, 10, 9, false}, Case{12, 24, 12, false}, Case{56, 73, 17, false},
                        Case{1, 0, 0, false}, Case{1, 1, 0, false}, Case{1, 81, 0, false},
                        Case{20, 10, 9, true}, Case{81, 80, 79, true}}) {
    console.clear_screen();
    console.place_cursor(3, c.start_column);
    tab_to(rt, screen, c.n);
    EXPECT_EQ(console.cursor_row, c.new_line ? 4 : 3) << c.n;
    // After a new line the blanks count from column 1, otherwise from the start column: 56 + 17 =
    // 73.
    EXPECT_EQ(console.cursor_column, (c.new_line ? 1 : c.start_column) + c.spaces) << c.n;
  }
}

TEST_F(ScreenTest, SpaceTextAndNegativeCount) {
  EXPECT_EQ(space_text(rt, 0), "");
  EXPECT_EQ(space_text(rt, 3), "   ");
  EXPECT_EQ(test_support::raised_by([&] { space_text(rt, -1); }).number, kIllegalFunctionCall);
}

TEST_F(ScreenTest, ClearAndKeyLineUseTheCurrentAttribute) {
  console.write_text("junk");
  console.set_colors(0, 7);
  // Both corners are checked because clearing covers all 25 rows, including the one that scrolling
  // leaves alone.
  console.clear_screen();
  EXPECT_EQ(console.page().at(1, 1), (PageCell{' ', kReverseAttribute}));
  EXPECT_EQ(console.page().at(25, 80), (PageCell{' ', kReverseAttribute}));
  EXPECT_EQ(console.cursor_row, 1);
  console.set_colors(7, 0);
  // The first call switches the mode and clears with the current colours; the second finds the
  // mode set and must leave the text standing.
  select_text_page(rt);
  EXPECT_EQ(console.page().at(1, 1), (PageCell{' ', kNormalAttribute}));
  console.write_text("stays");
  select_text_page(rt);  // already in that mode: nothing happens
  EXPECT_EQ(row_trimmed(console.page(), 1), "stays");
}

TEST_F(ScreenTest, LongSearchDrawsFramesAtMostSixtyTimesASecond) {
  using std::chrono::microseconds;
  using std::chrono::seconds;
  // About 170,000 series terms; at 10 us a step the search takes some 3 s.
  platform.step_time = microseconds(10);
  console.clear_screen();
  find_critical_f(rt, 1, 1000, 0.05);
  const std::vector<microseconds>& times = platform.present_times;
  // Stops the test when there are too few frames; with an empty list the loop below would pass
  // without checking anything.
  ASSERT_GE(times.size(), 60u);
  microseconds previous{0};
  for (const microseconds at : times) {
    // Multiplying avoids a rounded sixtieth: a gap of 16667 us gives 1000020 and passes, 16666
    // gives 999960 and fails. The first frame is measured from time zero.
    EXPECT_GE((at - previous) * 60, seconds(1)) << "frame at " << at.count() << " us";
    previous = at;
  }
  // Both the frames and the total use the platform's scripted clock, so the rate does not depend
  // on the speed of the machine running the test.
  const double per_second =
      static_cast<double>(times.size()) / std::chrono::duration<double>(platform.clock).count();
  EXPECT_LE(per_second, 60.0);
  // The clock is looked at every few hundred writes, so frames come close to
  // every sixtieth of a second.
  EXPECT_GE(per_second, 50.0);
}

}  // namespace
}  // namespace bonferroni
