/*
 * Feeds scripted keys to the line editor and checks the line it returns, the cursor, the bells,
 * the cursor shapes and the page. Key sequences are small vectors joined with +; a Session queues
 * them on its platform and then calls edit_line, which takes them one by one until Enter. The page
 * and the cursor live in the runtime and carry over between edits, so tests that loop over cases
 * build a new Session for each one. Ctrl+C, the break key and the end of the input leave the
 * editor by an exception instead of a line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/line_editor.hpp"
#include "runtime/errors.hpp"
#include "runtime/runtime.hpp"
#include "support/raised_error.hpp"
#include "support/scripted_platform.hpp"

namespace bonferroni {
namespace {

using test_support::row_text;
using test_support::row_trimmed;
using test_support::ScriptedPlatform;
using Keys = std::vector<Key>;

// The left side is taken by value, so joining onto a shared constant such as kHome extends a copy
// and leaves the constant as it was.
Keys operator+(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
Keys t(std::string_view typed) {
  Keys keys;
  // The cast to an unsigned byte keeps codes above 127 positive: "\xff" becomes 255 even where
  // char is signed.
  for (char c : typed) keys.push_back(Key::from_byte(static_cast<std::uint8_t>(c)));
  return keys;
}
// A sequence of one extended key. `byte` carries the letter for keys that need one, as kAltLetter
// does with 'x'.
Keys x(ExtendedKey key, std::uint8_t byte = 0) { return {Key::from_extended(key, byte)}; }

// Enter is the carriage return. The line feed is Ctrl+J, a different key that does not end the
// line.
const Keys kEnter = t("\r");
const Keys kBackspace = t("\b");
const Keys kEsc = t("\x1b");
const Keys kHome = x(ExtendedKey::kHome);
const Keys kEnd = x(ExtendedKey::kEnd);
const Keys kLeft = x(ExtendedKey::kLeft);
const Keys kRight = x(ExtendedKey::kRight);
const Keys kIns = x(ExtendedKey::kInsert);
const Keys kDel = x(ExtendedKey::kDelete);

// A scripted platform that also keeps the cursor shape of every refresh.
struct ShapeRecorder : ScriptedPlatform {
  std::vector<CursorShape> shapes;
  void present(const Page& page) override {
    // The base still does its own work on every refresh; the recorder only adds the shape to it.
    ScriptedPlatform::present(page);
    shapes.push_back(page.cursor_shape);
  }
};

// One runtime with its own scripted platform. The fixture inherits it for tests that edit once,
// and table tests create one per case.
struct Session {
  // Must stay declared before `rt`: members are built in this order, and the runtime is
  // constructed from the platform.
  ShapeRecorder platform;
  Runtime rt{platform};

  // Queues the whole sequence before the editor starts, so the keys must hold an Enter; without
  // one the input runs out and the editor raises an error.
  std::string edit(const Keys& keys) {
    for (const Key& key : keys) {
      if (key.extended) {
        platform.press(key.ext, key.byte);
      } else {
        // The counted constructor keeps a zero byte as a one-character string, which the refused
        // keys below depend on.
        platform.type(std::string(1, static_cast<char>(key.byte)));
      }
    }
    return edit_line(rt);
  }
  // Turns the column, counted from 1, into an index into the line. It holds only while the line
  // starts at column 1 and has not gone on to another row.
  int cursor_index() const { return rt.console.cursor_column - 1; }
};

struct LineEditorTest : ::testing::Test, Session {};

struct EditCase {
  std::string_view name;
  Keys keys;  // Enter follows
  std::string line;
  // Index from 0 at the moment of Enter, so a line typed straight through has its own length here.
  std::size_t cursor;
  int bells = 0;
};

// Typing starts in overwrite mode: "abc", Home, X gives "Xbc". A Tab fills up to the next multiple
// of 8 in the current mode. After Home and "a" on "abcdefghij" it blanks indexes 1 to 7, so the X
// lands on the i and gives "a       Xj" with the cursor at 9, while in insert mode it pushes the
// rest of the line to the right.
TEST_F(LineEditorTest, EditingKeys) {
  // A hexadecimal escape swallows every hex digit after it, so a control code followed by such a
  // letter needs two calls: "\x15d" would be a single escape, not Ctrl+U and then d.
  const EditCase cases[] = {
      {"typing", t("abc"), "abc", 3},
      {"Enter alone", {}, "", 0},
      {"overwrite", t("abc") + kHome + t("X"), "Xbc", 1},
      {"Backspace", t("abc") + kBackspace, "ab", 2},
      {"Backspace in the middle", t("abcd") + kLeft + kLeft + kBackspace, "acd", 1},
      {"Backspace at index 0 deletes the first", t("abc") + kHome + kBackspace, "bc", 0},
      {"Backspace on an empty line", kBackspace, "", 0},
      {"Del", t("abc") + kHome + kDel, "bc", 0},
      {"Del at the end", t("abc") + kDel, "abc", 3},
      {"Left", t("abc") + kLeft + t("X"), "abX", 3},
      {"Ctrl+]", t("abc\x1d") + t("X"), "abX", 3},
      {"Left at index 0", kLeft + t("X"), "X", 1},
      {"Right", t("abc") + kHome + kRight + t("X"), "aXc", 2},
      {"Ctrl+\\", t("abc") + kHome + t("\x1cX"), "aXc", 2},
      {"Right at the end types a blank", t("ab") + kRight + kRight, "ab  ", 4},
      {"Home", t("abc") + kHome, "abc", 0},
      {"Ctrl+K", t("abc\x0b"), "abc", 0},
      {"End", t("abc") + kHome + kEnd, "abc", 3},
      {"Ctrl+N", t("abc") + kHome + t("\x0e"), "abc", 3},
      {"Ctrl+End", t("abcdef") + kLeft + kLeft + kLeft + x(ExtendedKey::kCtrlEnd), "abc", 3},
      {"Ctrl+E", t("abcdef") + kHome + kRight + t("\x05"), "a", 1},
      {"Esc", t("abc") + kLeft + kEsc, "", 0},
      {"Ctrl+U", t("abc\x15") + t("d"), "d", 1},
      {"Ins", t("abc") + kHome + kIns + t("XY"), "XYabc", 2},
      {"Ctrl+R twice", t("abc") + kHome + t("\x12\x12X"), "Xbc", 1},
      {"Backspace keeps insert mode", t("abc") + kLeft + kIns + kBackspace + t("X"), "aXc", 2},
      {"Del keeps insert mode", t("abc") + kHome + kIns + kDel + t("X"), "Xbc", 1},
      {"Tab at index 0", t("\t"), std::string(8, ' '), 8},
      {"Tab at index 3", t("abc\t"), "abc     ", 8},
      {"Ctrl+I at index 8", t("abcdefgh\x09"), "abcdefgh        ", 16},
      {"Tab overwrites", t("abcdefghij") + kHome + t("a\tX"), "a       Xj", 9},
      {"Tab in insert mode", t("ab") + kHome + kIns + t("\t"), "        ab", 8},
      {"Ctrl+J", t("ab\x0a"), "ab", 2},
      {"control glyphs are typed",
       t("\x01\x04\x0f\x10\x11\x13\x16\x17\x18\x19\x1a"), "\x01\x04\x0f\x10\x11\x13\x16\x17\x18\x19\x1a",
       11},
      {"code 255", t("\xff"), "\xff", 1},
  };
  for (const EditCase& c : cases) {
    Session session;
    EXPECT_EQ(session.edit(c.keys + kEnter), c.line) << c.name;
    EXPECT_EQ(session.cursor_index(), static_cast<int>(c.cursor)) << c.name;
    EXPECT_EQ(session.platform.bells, c.bells) << c.name;
    // row_trimmed drops the blanks at the end, so the expected text loses them too. For an empty
    // or all-blank line find_last_not_of returns npos, and adding 1 wraps it to 0, which gives an
    // empty string.
    const std::string shown = c.line.substr(0, c.line.find_last_not_of(' ') + 1);
    EXPECT_EQ(row_trimmed(session.rt.console.page(), 1), shown) << c.name;
  }
}

TEST_F(LineEditorTest, KeysThatEndInsertModeFirst) {
  // After Home and Ins each key acts, then X is typed: over the character
  // under the cursor, and shown with the normal cursor, when the key ended
  // insert mode.
  const EditCase cases[] = {
      {"Left", kLeft, "Xbc def", 1},
      {"Ctrl+]", t("\x1d"), "Xbc def", 1},
      {"Right", kRight, "aXc def", 2},
      {"Ctrl+\\", t("\x1c"), "aXc def", 2},
      {"Ctrl+Right", x(ExtendedKey::kCtrlRight), "abc Xef", 5},
      {"Ctrl+F", t("\x06"), "abc Xef", 5},
      {"Ctrl+Left", x(ExtendedKey::kCtrlLeft), "Xbc def", 1},
      {"Ctrl+B", t("\x02"), "Xbc def", 1},
      {"Home", kHome, "Xbc def", 1},
      {"Ctrl+K", t("\x0b"), "Xbc def", 1},
      {"End", kEnd, "abc defX", 8},
      {"Ctrl+N", t("\x0e"), "abc defX", 8},
      {"Ctrl+End", x(ExtendedKey::kCtrlEnd), "X", 1},
      {"Ctrl+E", t("\x05"), "X", 1},
      {"Esc", kEsc, "X", 1},
      {"Ctrl+U", t("\x15"), "X", 1},
      {"Ctrl+J", t("\n"), "Xbc def", 1},
  };
  for (const EditCase& c : cases) {
    Session session;
    // With the cursor on the a, the X tells the modes apart: after Home it gives "Xbc def" when
    // insert mode has ended and would give "Xabc def" if it were still on.
    EXPECT_EQ(session.edit(t("abc def") + kHome + kIns + c.keys + t("X") + kEnter), c.line)
        << c.name;
    EXPECT_EQ(session.cursor_index(), static_cast<int>(c.cursor)) << c.name;
    const std::vector<CursorShape>& shapes = session.platform.shapes;
    // The editor refreshes the page before each key it waits for, so the last shape belongs to
    // Enter and the one before it to the X. The size is checked first because the index below
    // would otherwise wrap.
    ASSERT_GE(shapes.size(), 2u);
    EXPECT_EQ(shapes[shapes.size() - 2], CursorShape::kUnderline) << c.name;  // waiting for X
  }
}

struct WordCase {
  std::string_view text;
  std::size_t from;  // cursor index before the move
  bool forward;
  std::size_t to;
};

// Letters and digits make up words and the other characters in these texts separate them: from
// index 4 of "a1-b2" the move back stops at 3, just after the hyphen. With no further word in its
// direction a move goes to the end of the line or to index 0, as "abc  " from 1 goes forward to 5
// and "  abc" from 2 goes back to 0.
TEST_F(LineEditorTest, WordMoves) {
  const WordCase cases[] = {
      {"abc def", 7, false, 4},   {"abc def", 5, false, 4},  {"abc def", 4, false, 0},
      {"abc def", 2, false, 0},   {"  abc", 2, false, 0},    {"a1-b2", 4, false, 3},
      {"abc def", 0, true, 4},    {"abc def", 4, true, 7},   {"abc  ", 1, true, 5},
      {"x.y", 0, true, 2},        {"ab cd", 2, true, 3},     {"", 0, true, 0},
  };
  const Keys back_keys[] = {x(ExtendedKey::kCtrlLeft), t("\x02")};
  const Keys forward_keys[] = {x(ExtendedKey::kCtrlRight), t("\x06")};
  for (const WordCase& c : cases) {
    // Variant 0 sends the extended key and variant 1 the control code; both must land on the same
    // index.
    for (int variant = 0; variant < 2; ++variant) {
      Session session;
      Keys keys = t(c.text) + kHome;
      // No start index exceeds the length of its text. One Right more would type a blank at the
      // end and change the line.
      for (std::size_t i = 0; i < c.from; ++i) keys = keys + kRight;
      keys = keys + (c.forward ? forward_keys : back_keys)[variant] + kEnter;
      EXPECT_EQ(session.edit(keys), c.text);
      EXPECT_EQ(session.cursor_index(), static_cast<int>(c.to))
          << '"' << c.text << "\" from " << c.from << (c.forward ? " forward" : " back");
    }
  }
}

TEST_F(LineEditorTest, RefusedKeysBeepAndChangeNothing) {
  // The zero byte needs an explicit length, because a string_view made from a plain literal would
  // stop at it and be empty.
  const Keys refused[] = {
      x(ExtendedKey::kUp),       x(ExtendedKey::kDown),     x(ExtendedKey::kCtrlHome),
      x(ExtendedKey::kCtrlPageDown), x(ExtendedKey::kAltLetter, 'x'), x(ExtendedKey::kPageUp),
      x(ExtendedKey::kPageDown), x(ExtendedKey::kShiftTab), x(ExtendedKey::kUnknown),
      t("\x07"), t("\x0c"), t("\x1e"), t("\x1f"), t("\x14"), t(std::string_view("\0", 1)),
  };
  // Leaves the cursor on the b. The final X must overwrite exactly that character, so a refused
  // key that moved the cursor, edited the line or switched to insert mode would spoil "aX".
  Keys keys = t("ab") + kLeft;
  for (const Keys& key : refused) keys = keys + key;
  EXPECT_EQ(edit(keys + t("X") + kEnter), "aX");
  EXPECT_EQ(platform.bells, static_cast<int>(std::size(refused)));
}

TEST_F(LineEditorTest, FunctionKeysDoNothingWithoutABeep) {
  Keys keys = t("ab") + kHome + kIns;
  // Steps through the keys as integers, which relies on kF1 to kF12 having consecutive values in
  // the enumeration.
  for (auto key = static_cast<int>(ExtendedKey::kF1); key <= static_cast<int>(ExtendedKey::kF12);
       ++key) {
    keys = keys + x(static_cast<ExtendedKey>(key));
  }
  EXPECT_EQ(edit(keys + t("X") + kEnter), "Xab");  // insert mode is still on
  EXPECT_EQ(platform.bells, 0);
}

TEST_F(LineEditorTest, TheLineHoldsAtMost255Characters) {
  const std::string full(kMaxEntryLength, 'a');
  // The line is already full when the b arrives, so that key is refused with one bell and the line
  // stays as it was.
  EXPECT_EQ(edit(t(full) + t("b") + kEnter), full);
  EXPECT_EQ(platform.bells, 1);
}

TEST_F(LineEditorTest, AFullLineStillTakesOverwritesButNoInserts) {
  const std::string full(kMaxEntryLength, 'a');
  // The b replaces the first a and adds no length, so it is accepted. End then ends insert mode,
  // so the first two refusals happen while inserting and the last two while overwriting at the end
  // of the line.
  const std::string line = edit(t(full) + kHome + t("b") + kIns + t("c") + t("\t") + kEnd +
                                kRight + t("\t") + kEnter);
  EXPECT_EQ(line, "b" + full.substr(1));
  EXPECT_EQ(platform.bells, 4);  // insert, Tab, Right at the end, Tab: one bell each
}

TEST_F(LineEditorTest, EchoShowsTheLineAndBlanksWhatItNoLongerReaches) {
  rt.console.write_text("Prompt? ");
  // The prompt fills columns 1 to 8 and is not part of the result. After the two deletions "cdef"
  // covers four of the six cells used before, and the two that held e and f must be blanked.
  EXPECT_EQ(edit(t("abcdef") + kHome + kDel + kDel + kEnter), "cdef");
  EXPECT_EQ(row_text(rt.console.page(), 1).substr(0, 16), "Prompt? cdef    ");
  EXPECT_EQ(rt.console.cursor_row, 1);
  EXPECT_EQ(rt.console.cursor_column, 9);  // where the cursor was on Enter
}

TEST_F(LineEditorTest, ALineAtTheRightEdgeGoesOnAtTheStartOfTheNextRow) {
  rt.console.place_cursor(3, 75);
  // Columns 75 to 80 hold six characters, so "123456" ends row 3 and "789" opens row 4. The
  // deletion shortens the line across the edge, and the cell where the 9 stood is blanked.
  EXPECT_EQ(edit(t("0123456789") + kHome + kDel + kEnter), "123456789");
  EXPECT_EQ(row_text(rt.console.page(), 3).substr(74), "123456");
  EXPECT_EQ(row_text(rt.console.page(), 4).substr(0, 5), "789  ");
  // The cursor is still at index 0 after the Del, so it stands where the line began, not on the
  // row where it ends.
  EXPECT_EQ(rt.console.cursor_row, 3);
  EXPECT_EQ(rt.console.cursor_column, 75);
}

// A line that runs past the right edge of the scroll bottom (row 24) or of the
// key line (row 25, once hidden) scrolls the page once and goes on at the start
// of row 24. Its first part moves up with the scroll from row 24, and stays
// where it is on row 25, which does not scroll.
TEST_F(LineEditorTest, ALineRunningOffTheBottomScrollsOnce) {
  const struct {
    int row;
    int first_part_row;  // where the line's first part stands afterwards
  } cases[] = {{24, 23}, {25, 25}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    Session session;
    Runtime& srt = session.rt;
    // Row 25 belongs to the key line until that is hidden.
    if (c.row == 25) srt.console.hide_key_line();
    srt.console.place_cursor(c.row, 75);
    // Crossing the edge scrolls the page; the redraws for Home, Del and End must not scroll it
    // again. End puts the cursor at index 9: six characters fill the edge and three stand on row
    // 24, so it comes to column 4.
    EXPECT_EQ(session.edit(t("0123456789") + kHome + kDel + kEnd + kEnter), "123456789");
    EXPECT_EQ(srt.console.scroll_count, 1u);
    EXPECT_EQ(row_text(srt.console.page(), c.first_part_row).substr(74), "123456");
    EXPECT_EQ(row_text(srt.console.page(), 24).substr(0, 5), "789  ");
    EXPECT_EQ(srt.console.cursor_row, 24);
    EXPECT_EQ(srt.console.cursor_column, 4);
  }
}

TEST_F(LineEditorTest, ALineThatEndsAtTheEdgeDoesNotScroll) {
  rt.console.place_cursor(24, 1);
  // Exactly as wide as the row: the last character fills column 80 and the wrap stays pending, so
  // nothing has to scroll yet.
  const std::string line(80, 'z');
  EXPECT_EQ(edit(t(line) + kEnter), line);
  EXPECT_EQ(rt.console.scroll_count, 0u);
  EXPECT_EQ(row_text(rt.console.page(), 24), line);
  EXPECT_EQ(rt.console.cursor_column, kPendingWrapColumn);
}

TEST_F(LineEditorTest, StartingInThePendingWrapTypesOnTheNextRow) {
  // Fills row 1 and leaves the wrap pending. The first key resolves it, so the line starts at row
  // 2, column 1, and two characters bring the cursor to column 3.
  rt.console.write_text(std::string(80, 'p'));
  EXPECT_EQ(edit(t("ab") + kEnter), "ab");
  EXPECT_EQ(row_trimmed(rt.console.page(), 2), "ab");
  EXPECT_EQ(rt.console.cursor_row, 2);
  EXPECT_EQ(rt.console.cursor_column, 3);
}

TEST_F(LineEditorTest, ControlGlyphsGoIntoTheCellsAsTheirBytes) {
  // Code 7 is refused with a bell, while code 1 is an ordinary character. It goes into the cell as
  // the value 1 and takes up one column.
  EXPECT_EQ(edit(t("a\x07\x01") + kEnter), "a\x01");
  EXPECT_EQ(rt.console.page().at(1, 2).character, 1);
  EXPECT_EQ(rt.console.cursor_row, 1);
  EXPECT_EQ(platform.bells, 1);
}

TEST_F(LineEditorTest, TheCursorShowsTheModeWhileWaitingAndHidesAfterwards) {
  EXPECT_EQ(edit(t("a") + kIns + t("b") + kIns + kEnter), "ab");
  // One shape for each key waited for: a and the first Ins in overwrite mode, b and the second Ins
  // in insert mode, then Enter in overwrite mode again.
  EXPECT_EQ(platform.shapes, (std::vector{CursorShape::kUnderline, CursorShape::kUnderline,
                                          CursorShape::kHalfBlock, CursorShape::kHalfBlock,
                                          CursorShape::kUnderline}));
  EXPECT_EQ(rt.console.editing_cursor, CursorShape::kHidden);
}

TEST_F(LineEditorTest, CtrlCIsTheBreak) {
  rt.console.write_text("What df ? ");
  // Byte 3 is Ctrl+C. It ends the program from inside the editor, with the break text right after
  // the characters typed so far.
  platform.type("12\x03");
  platform.type("k");  // the key pause
  EXPECT_THROW(edit_line(rt), ProgramEnded);
  EXPECT_EQ(row_trimmed(rt.console.page(), 1), "What df ? 12*Break*");
  EXPECT_EQ(row_trimmed(rt.console.page(), 2), std::string(kHitAnyKeyText));
  EXPECT_EQ(rt.errors.error_number, kBreakError);
}

TEST_F(LineEditorTest, TheBreakKeyWhileWaiting) {
  platform.type("1");
  // Queued between the two typed keys, so it arrives while the editor waits for its second key;
  // the k is left for the pause.
  platform.press_break();
  platform.type("k");
  EXPECT_THROW(edit_line(rt), ProgramEnded);
  EXPECT_EQ(row_trimmed(rt.console.page(), 1), "1*Break*");
}

TEST_F(LineEditorTest, EndOfInputRaisesInputPastEnd) {
  test_support::trap_errors_as_exceptions(rt);
  // No Enter follows, so the input runs out while the editor is still waiting.
  platform.type("abc");
  EXPECT_EQ(test_support::raised_by([&] { edit_line(rt); }).number, kInputPastEnd);
  // The cursor must be hidden again on the way out by an exception too, not only after Enter.
  EXPECT_EQ(rt.console.editing_cursor, CursorShape::kHidden);
}

}  // namespace
}  // namespace bonferroni
