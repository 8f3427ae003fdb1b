/*
 * Checks the bytes that render_frame and render_exit return, partly against exact strings and
 * partly by replaying them in Terminal, an in-memory emulator that keeps cells, cursor, colours,
 * autowrap and scroll region. expect_shows then compares the emulator with the Page that should be
 * on it. A frame by difference only makes sense on a terminal that already shows the earlier page,
 * so the replaying tests first apply a whole frame, made with a null earlier page, and then feed
 * differences to the same Terminal. The pseudo-random tests start from fixed seeds, so a failing
 * frame comes back on the next run.
 */
#include "linux/terminal_display.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "linux/cp437.hpp"

namespace bonferroni {
namespace {

// Just enough of a terminal to replay what the renderer sends, and to object
// to anything a well-behaved frame must not do: a control byte, a sequence
// it does not know, a move or a write outside the terminal. As a real
// terminal does, it drops a sequence or glyph that an escape cuts short: a
// frame cut off by a signal, with the reset text after it.
class Terminal {
 public:
  // Cells start as default Places with empty colours, so a cell that no frame has drawn fails
  // expect_shows even where the page holds a "?".
  Terminal(int rows, int columns)
      : rows_(rows), columns_(columns), cells_(static_cast<std::size_t>(rows * columns)) {}

  // State carries over between calls, so successive frames act as on one terminal. A sequence or
  // glyph split over two calls is not joined: bytes meant to follow a cut must come in the same
  // call.
  void apply(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      const auto b = static_cast<unsigned char>(bytes[i]);
      if (b == 0x1B) {
        i = escape(bytes, i);
      } else if (b == '\n') {
        line_feed();
        ++i;
      } else if (b < 0x20 || b == 0x7F) {
        problems.push_back("control byte " + std::to_string(b));
        ++i;
      } else {
        // The lead byte gives the length of the UTF-8 glyph: 0xE2, which begins a box-drawing
        // character, means three bytes.
        const std::size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        const std::string glyph(bytes.substr(i, length));
        const std::size_t cut = glyph.find('\x1b');
        if (cut != std::string::npos || glyph.size() < length) {
          // Skips only the bytes before the escape, which the next round then handles. For
          // "\xE2\x1b[" cut is 1, so i lands on the escape. Without an escape cut is npos, and min
          // takes the few bytes left at the end of the input. Either way i advances, as the first
          // byte is never an escape here.
          i += std::min(cut, glyph.size());
          continue;
        }
        put(glyph);
        i += length;
      }
    }
  }

  struct Place {
    std::string glyph = "?";  // what was there before: not known
    // The last colour sequence as text, compared as a string with what attribute_sequence returns.
    std::string colours;
  };
  // Rows and columns count from 1, as in the cursor sequences: on 80 columns row 2, column 1 is
  // index 80. The bounds are not checked.
  const Place& at(int row, int column) const {
    return cells_[static_cast<std::size_t>((row - 1) * columns_ + column - 1)];
  }

  // Collected rather than asserted at once, so a replay runs to its end; the tests then compare
  // the list with an empty one.
  std::vector<std::string> problems;
  int scrolls = 0;
  bool whole_screen_scrolls() const { return top_ == 1 && bottom_ == rows_; }
  int cursor_row = 1;
  int cursor_column = 1;
  bool cursor_visible = true;
  std::string cursor_shape = "terminal's own";
  bool wraps() const { return wrap_; }
  const std::string& colours() const { return colours_; }

 private:
  Place& at(int row, int column) {
    return cells_[static_cast<std::size_t>((row - 1) * columns_ + column - 1)];
  }

  // Writing the last column leaves the cursor at columns_ + 1, which is allowed until another
  // glyph follows without a move. That glyph is a problem with autowrap on or off, since a frame
  // must place each run of text itself.
  void put(const std::string& glyph) {
    if (cursor_column > columns_) {
      problems.push_back(wrap_ ? "wrapped at row " + std::to_string(cursor_row)
                               : "wrote past the edge at row " + std::to_string(cursor_row));
      return;
    }
    at(cursor_row, cursor_column) = Place{glyph, colours_};
    ++cursor_column;
  }

  // At the bottom of the scroll region the region scrolls up; the row it
  // brings in holds nothing known.
  void line_feed() {
    // Only the bottom row of the region scrolls. Elsewhere the cursor just goes down, stopping at
    // the last row, and its column stays as it was.
    if (cursor_row != bottom_) {
      if (cursor_row < rows_) ++cursor_row;
      return;
    }
    // Goes from the top down, so each row is copied up before it is itself overwritten.
    for (int r = top_; r < bottom_; ++r) {
      for (int c = 1; c <= columns_; ++c) at(r, c) = at(r + 1, c);
    }
    // A frame that trusts the new row to be blank therefore fails expect_shows: the renderer has
    // to write all of it.
    for (int c = 1; c <= columns_; ++c) at(bottom_, c) = Place{};
    ++scrolls;
  }

  // Handles the escape at i and returns the index where apply goes on. A sequence cut short by
  // another escape has no effect, and the index returned is that of the second escape.
  std::size_t escape(std::string_view bytes, std::size_t i) {
    if (i + 1 < bytes.size() && bytes[i + 1] == '\x1b') return i + 1;
    if (i + 1 < bytes.size() && (bytes[i + 1] == '7' || bytes[i + 1] == '8')) {
      // Save and restore the cursor's place.
      if (bytes[i + 1] == '7') {
        // Only the position is saved; a restore leaves colours_ alone.
        saved_row_ = cursor_row;
        saved_column_ = cursor_column;
      } else {
        cursor_row = saved_row_;
        cursor_column = saved_column_;
      }
      return i + 2;
    }
    if (i + 1 >= bytes.size() || bytes[i + 1] != '[') {
      problems.push_back("escape without [");
      return i + 1;
    }
    std::size_t end = i + 2;
    // A byte from 0x40 to 0x7E ends the sequence, so "\x1b[5;11H" gives the body "5;11" and the
    // final byte 'H'. A blank is below that range and stays in the body, which is how "2 q" keeps
    // its blank.
    while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) {
      if (bytes[end] == '\x1b') return end;
      ++end;
    }
    const std::string body(bytes.substr(i + 2, end - i - 2));
    // When the input ends inside a sequence the final byte is '\0', which sequence() reports as
    // unknown. The index returned is then past the end, which stops the loop in apply.
    const char final = end < bytes.size() ? bytes[end] : '\0';
    sequence(body, final);
    return end + 1;
  }

  void sequence(const std::string& body, char final) {
    if (final == 'm') {
      // Replaces the colours instead of merging them, which fits sequences that start with a 0,
      // the reset, and so state the colours in full.
      colours_ = "\x1b[" + body + "m";
    } else if (final == 'H' && body.empty()) {
      cursor_row = cursor_column = 1;
    } else if (final == 'H') {
      const auto semicolon = body.find(';');
      cursor_row = std::stoi(body.substr(0, semicolon));
      cursor_column = std::stoi(body.substr(semicolon + 1));
      if (cursor_row < 1 || cursor_row > rows_ || cursor_column < 1 || cursor_column > columns_) {
        problems.push_back("moved outside to " + body);
      }
    } else if (final == 'J' && body == "2") {
      // Erased cells take the colours in force. After the "\x1b[0m" that starts a whole frame they
      // hold that text, which differs from attribute 7's "\x1b[0;37;40m", so even blanks of the
      // page must be drawn to pass.
      for (Place& place : cells_) place = Place{" ", colours_};
    } else if (final == 'l' && body == "?25") {
      cursor_visible = false;
    } else if (final == 'h' && body == "?25") {
      cursor_visible = true;
    } else if ((final == 'l' || final == 'h') && body == "?7") {
      wrap_ = final == 'h';
    } else if (final == 'r') {
      // A scroll region, or the whole screen; either puts the cursor home.
      const auto semicolon = body.find(';');
      // "1;24" makes rows 1 to 24 the region; an empty body gives the whole screen back.
      top_ = body.empty() ? 1 : std::stoi(body.substr(0, semicolon));
      bottom_ = body.empty() ? rows_ : std::stoi(body.substr(semicolon + 1));
      cursor_row = cursor_column = 1;
    } else if (final == 'q' && body.size() == 2 && body[1] == ' ') {
      cursor_shape = body.substr(0, 1);
    } else if (final == 'c' && body.starts_with('?')) {
      // The "?" is kept, so the console's "?0" cannot pass for the "0" of the other form.
      cursor_shape = body;  // the Linux console's
    } else {
      problems.push_back("unknown sequence " + body + final);
    }
  }

  int rows_;
  int columns_;
  std::vector<Place> cells_;
  std::string colours_ = "terminal's own";
  bool wrap_ = true;
  int top_ = 1;
  // Takes its value from rows_, so rows_ must stay declared before it.
  int bottom_ = rows_;
  int saved_row_ = 1;
  int saved_column_ = 1;
};

// The terminal shows the page, as far as it fits.
void expect_shows(const Terminal& terminal, const Page& page, TerminalSize size) {
  // Problems add up over all frames applied so far, so one bad frame fails each later check on the
  // same Terminal as well.
  EXPECT_EQ(terminal.problems, std::vector<std::string>{});
  EXPECT_TRUE(terminal.whole_screen_scrolls());
  // The smaller of the two sizes bounds the check: a 10 x 40 terminal is compared on its 400
  // cells, a 30 x 100 one on the page's 25 x 80.
  for (int r = 1; r <= std::min(size.rows, kScreenRows); ++r) {
    for (int c = 1; c <= std::min(size.columns, kScreenColumns); ++c) {
      const PageCell& cell = page.at(r, c);
      // A failed ASSERT leaves this helper at the first wrong cell, but the calling test goes on.
      ASSERT_EQ(terminal.at(r, c).glyph, cp437_glyph(cell.character)) << "row " << r << " column " << c;
      ASSERT_EQ(terminal.at(r, c).colours, attribute_sequence(cell.attribute))
          << "row " << r << " column " << c;
    }
  }
}

void write(Page& page, int row, int column, std::string_view text, std::uint8_t attribute = 7) {
  // The text holds code page 437 bytes, not UTF-8: one char is one cell. The cast keeps bytes such
  // as 0xC9 from turning negative where char is signed.
  for (char c : text) page.at(row, column++) = PageCell{static_cast<std::uint8_t>(c), attribute};
}

Page title_page() {
  Page page;
  write(page, 1, 25, "  BONFERRONI  CRITICAL  VALUES  ", 112);
  write(page, 4, 10, "\xC9\xCD\xCD\xBB");
  write(page, 5, 10, "\xBA  \xBA");
  write(page, 25, 1, "bottom row");
  // Ten characters from column 71 fill the page's very last cell, where a terminal that wraps
  // could scroll the page away.
  write(page, 25, 71, "last cell!");
  return page;
}

constexpr TerminalSize kFullSize{25, 80};

TEST(TerminalDisplayTest, FirstFrameClearsAndDrawsTheWholePage) {
  const Page page = title_page();
  const std::string frame = render_frame(nullptr, page, kFullSize);
  // rfind with position 0 tests for a prefix. The colours are reset before the clear, because a
  // clear may fill with the colours in force.
  EXPECT_EQ(frame.rfind("\x1b[0m\x1b[H\x1b[2J", 0), 0u);
  Terminal terminal(25, 80);
  terminal.apply(frame);
  expect_shows(terminal, page, kFullSize);
  EXPECT_FALSE(terminal.cursor_visible);
}

TEST(TerminalDisplayTest, OneChangedCellIsAllThatIsSent) {
  const Page before = title_page();
  Page after = before;
  after.at(5, 11) = PageCell{'X', 112};
  // Autowrap is off only while cells are written, and comes back on within the same frame.
  EXPECT_EQ(render_frame(&before, after, kFullSize), "\x1b[?7l\x1b[5;11H\x1b[0;30;47mX\x1b[?7h");
  EXPECT_EQ(render_frame(&after, after, kFullSize), "");
}

TEST(TerminalDisplayTest, NeighbouringChangesShareOneMove) {
  const Page before;
  Page after = before;
  write(after, 7, 3, "ab");
  // Writing "a" moves the cursor to the cell of "b", and the colours are the same, so "b" needs no
  // sequence of its own.
  EXPECT_EQ(render_frame(&before, after, kFullSize), "\x1b[?7l\x1b[7;3H\x1b[0;37;40mab\x1b[?7h");
}

TEST(TerminalDisplayTest, AttributesAsTerminalColours) {
  struct Case {
    std::uint8_t attribute;
    std::string_view sequence;
  };
  // The low four bits are the foreground, the next three the background and the top bit blink.
  // 0x1F is foreground 15 and background 1, giving 97 and 44: blue is 1 in an attribute but 4 in a
  // terminal's colour numbers, so the digits cannot be copied over.
  const Case cases[] = {
      {7, "\x1b[0;37;40m"},       // light grey on black
      {112, "\x1b[0;30;47m"},     // black on light grey
      {0x1F, "\x1b[0;97;44m"},    // white on blue
      {0x4C, "\x1b[0;91;41m"},    // light red on red
      {0x8E, "\x1b[0;5;93;40m"},  // blinking yellow
      {0x36, "\x1b[0;33;46m"},    // brown on cyan
      {0xF0, "\x1b[0;5;30;47m"},  // blink with background 7
  };
  for (const Case& c : cases) EXPECT_EQ(attribute_sequence(c.attribute), c.sequence) << int{c.attribute};
}

TEST(TerminalDisplayTest, GlyphsOfCodePage437) {
  struct Case {
    std::uint8_t byte;
    std::string_view utf8;
  };
  const Case cases[] = {
      {0, " "},       {1, "☺"},  {2, "☻"},  {7, "•"},   {8, "◘"},  {10, "◙"}, {13, "♪"},
      {27, "←"},      {31, "▼"}, {32, " "},  {'A', "A"}, {126, "~"}, {127, "⌂"}, {0x80, "Ç"},
      {0x9E, "₧"},    {0xB0, "░"}, {0xB3, "│"}, {0xBA, "║"}, {0xBB, "╗"}, {0xC4, "─"},
      {0xC9, "╔"},    {0xCD, "═"}, {0xDB, "█"}, {0xE1, "ß"}, {0xE6, "µ"}, {0xFA, "·"},
      {0xFE, "■"},    {0xFF, "\xC2\xA0"},
  };
  for (const Case& c : cases) EXPECT_EQ(cp437_glyph(c.byte), c.utf8) << int{c.byte};
  // No glyph is a control character, C0, DEL or C1, nor has a control byte.
  for (int b = 0; b < 256; ++b) {
    const char32_t point = cp437_code_point(static_cast<std::uint8_t>(b));
    EXPECT_TRUE(point >= 0x20 && point != 0x7F && (point < 0x80 || point >= 0xA0)) << "byte " << b;
    // Looks at the encoded bytes as well as the code point, since a terminal acts on bytes.
    for (char u : cp437_glyph(static_cast<std::uint8_t>(b))) {
      const auto unit = static_cast<unsigned char>(u);
      EXPECT_TRUE(unit >= 0x20 && unit != 0x7F) << "byte " << b;
    }
  }
}

// The round trip also proves the 128 upper code points distinct: of two bytes sharing one, only
// one could read back. ASCII gives no value, so 'A' is refused just like a character the code page
// lacks.
TEST(TerminalDisplayTest, TypedTextReadsBackAsTheByteOfItsGlyph) {
  for (int b = 128; b < 256; ++b) {
    EXPECT_EQ(cp437_from_unicode(cp437_code_point(static_cast<std::uint8_t>(b))), b);
  }
  EXPECT_FALSE(cp437_from_unicode(U'€').has_value());
  EXPECT_FALSE(cp437_from_unicode(U'A').has_value());
}

TEST(TerminalDisplayTest, NoPageByteReachesTheTerminalAsAControl) {
  Page page;
  for (int i = 0; i < kScreenRows * kScreenColumns; ++i) {
    // i runs to 1999 and the cast keeps it modulo 256, so each byte value appears at least seven
    // times, control values included.
    page.at(i / kScreenColumns + 1, i % kScreenColumns + 1) = PageCell{static_cast<std::uint8_t>(i), 7};
  }
  Terminal terminal(25, 80);
  terminal.apply(render_frame(nullptr, page, kFullSize));
  expect_shows(terminal, page, kFullSize);
}

TEST(TerminalDisplayTest, SmallTerminalShowsWhatFitsWithoutWrapping) {
  // One column short, one row short, a single cell and a terminal larger than the page are all
  // covered. Terminal reports a move or write outside its size, so a clipping mistake shows up
  // there.
  const TerminalSize sizes[] = {{10, 40}, {25, 79}, {24, 80}, {1, 1}, {30, 100}};
  for (const TerminalSize size : sizes) {
    Page page = title_page();
    page.cursor_row = 20;
    page.cursor_column = 60;
    page.cursor_shape = CursorShape::kUnderline;
    Terminal terminal(size.rows, size.columns);
    terminal.apply(render_frame(nullptr, page, size));
    Page changed = page;
    write(changed, 25, 70, "changed edge");
    write(changed, 1, 1, std::string(80, '#'));
    terminal.apply(render_frame(&page, changed, size));
    SCOPED_TRACE(std::to_string(size.rows) + " x " + std::to_string(size.columns));
    expect_shows(terminal, changed, size);
    // The cursor at row 20, column 60 must be hidden where it has no cell: on 10 x 40 and 1 x 1,
    // but not on 25 x 79.
    const bool cursor_fits = size.rows >= 20 && size.columns >= 60;
    EXPECT_EQ(terminal.cursor_visible, cursor_fits);
  }
}

TEST(TerminalDisplayTest, CursorFollowsThePage) {
  struct Case {
    CursorShape shape;
    bool visible;
    std::string shape_code;
  };
  // A hidden cursor gets no shape code, so the emulator still has its starting text there.
  const Case cases[] = {
      {CursorShape::kUnderline, true, "4"},
      {CursorShape::kHalfBlock, true, "2"},
      {CursorShape::kHidden, false, "terminal's own"},
  };
  for (const Case& c : cases) {
    Page page = title_page();
    page.cursor_row = 3;
    page.cursor_column = 5;
    page.cursor_shape = c.shape;
    Terminal terminal(25, 80);
    terminal.apply(render_frame(nullptr, page, kFullSize));
    EXPECT_EQ(terminal.cursor_visible, c.visible);
    EXPECT_EQ(terminal.cursor_shape, c.shape_code);
    if (c.visible) {
      EXPECT_EQ(terminal.cursor_row, 3);
      EXPECT_EQ(terminal.cursor_column, 5);
    }
  }
}

TEST(TerminalDisplayTest, CursorChangesAloneSendLittle) {
  Page shown;
  shown.cursor_shape = CursorShape::kUnderline;
  Page moved = shown;
  moved.cursor_row = 7;
  // With no cell changed the autowrap pair is left out too.
  EXPECT_EQ(render_frame(&shown, moved, kFullSize), "\x1b[7;1H");
  Page insert = moved;
  insert.cursor_shape = CursorShape::kHalfBlock;
  EXPECT_EQ(render_frame(&moved, insert, kFullSize), "\x1b[2 q");
  Page hidden = insert;
  hidden.cursor_shape = CursorShape::kHidden;
  EXPECT_EQ(render_frame(&insert, hidden, kFullSize), "\x1b[?25l");
  // Place and shape are sent again before the cursor is shown, so it never appears in a stale
  // place.
  EXPECT_EQ(render_frame(&hidden, insert, kFullSize), "\x1b[7;1H\x1b[2 q\x1b[?25h");
}

// Random cells, colours and cursor, the same for every run from one seed.
struct Scribbler {
  std::uint32_t seed;
  std::uint32_t next(std::uint32_t limit) {
    // Unsigned arithmetic wraps modulo 2^32, which is well defined. The lowest bits of such a
    // generator repeat after short periods, so they are shifted out. The result lies from 0 to
    // limit - 1, and limit must not be 0.
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % limit;
  }
  // Changes fewer than `most_edits` cells and puts the cursor anywhere, in any shape.
  void scribble(Page& page, std::uint32_t most_edits) {
    // With most_edits 30 this gives 0 to 29 edits, so a frame may change nothing but the cursor.
    const auto edits = next(most_edits);
    for (std::uint32_t e = 0; e < edits; ++e) {
      page.at(static_cast<int>(next(25)) + 1, static_cast<int>(next(80)) + 1) =
          PageCell{static_cast<std::uint8_t>(next(256)), static_cast<std::uint8_t>(next(2) ? 7 : 112)};
    }
    page.cursor_row = static_cast<int>(next(25)) + 1;
    page.cursor_column = static_cast<int>(next(80)) + 1;
    page.cursor_shape = static_cast<CursorShape>(next(3));
  }
};

TEST(TerminalDisplayTest, FramesByDifferenceKeepTheTerminalEqualToThePage) {
  Page page = title_page();
  Terminal terminal(25, 80);
  terminal.apply(render_frame(nullptr, page, kFullSize));
  Scribbler random{12345};
  for (int frame = 0; frame < 200; ++frame) {
    Page changed = page;
    random.scribble(changed, 30);
    // The terminal is never redrawn whole, so a cell missed in one frame stays wrong until
    // something overwrites it.
    terminal.apply(render_frame(&page, changed, kFullSize));
    page = changed;
    expect_shows(terminal, page, kFullSize);
    EXPECT_EQ(terminal.cursor_visible, page.cursor_shape != CursorShape::kHidden);
    if (terminal.cursor_visible) {
      ASSERT_EQ(terminal.cursor_row, page.cursor_row);
      ASSERT_EQ(terminal.cursor_column, page.cursor_column);
    }
  }
}

// The page as the console scrolls it: rows 1 to 24 up by `lines`, blank rows
// in the attribute at the bottom, row 25 kept.
Page scrolled(const Page& page, int lines, std::uint8_t attribute = 7) {
  Page moved = page;
  for (int r = 1; r <= 24; ++r) {
    if (r + lines <= 24) {
      moved.row(r) = page.row(r + lines);
    } else {
      moved.row(r).fill(PageCell{' ', attribute});
    }
  }
  return moved;
}

TEST(TerminalDisplayTest, AScrolledPageScrollsTheTerminal) {
  Page page = title_page();
  // The row number at the end makes the rows differ, so a shift by the wrong distance cannot look
  // right.
  for (int r = 2; r <= 24; ++r) write(page, r, 1, "EXP  1.99000988388534" + std::to_string(r));
  page.cursor_row = 24;
  page.cursor_shape = CursorShape::kUnderline;
  for (const int lines : {1, 3}) {
    SCOPED_TRACE(lines);
    Terminal terminal(25, 80);
    terminal.apply(render_frame(nullptr, page, kFullSize));
    Page next = scrolled(page, lines);
    write(next, 24, 1, "LOG  .5");
    const std::string frame = render_frame(&page, next, kFullSize);
    // The region leaves out row 25, so the line feeds on row 24 scroll only the rows above it. The
    // region is then reset before any cell is drawn.
    EXPECT_EQ(frame.rfind("\x1b[1;24r\x1b[24;1H" + std::string(static_cast<std::size_t>(lines), '\n') + "\x1b[r", 0),
              0u)
        << frame;
    terminal.apply(frame);
    expect_shows(terminal, next, kFullSize);
    EXPECT_EQ(terminal.scrolls, lines);
    // The new rows and the cursor, not the page again.
    EXPECT_LT(frame.size(), 160u * static_cast<std::size_t>(lines));
  }
  // No scroll where the move would keep no more rows than standing still.
  Page edited = page;
  write(edited, 10, 1, "changed");
  // The text "changed" has no "r", so an "r" in the frame could only come from a scroll region
  // sequence.
  EXPECT_EQ(render_frame(&page, edited, kFullSize).find("r"), std::string::npos);
}

TEST(TerminalDisplayTest, ColoursAreSentOnlyWhenTheyChange) {
  // -1 means that the terminal's colours are not known, so the first frame has to send them.
  // render_frame updates the value to the attribute last sent, and the caller hands it on to the
  // next frame.
  int colours = -1;
  const Page blank;
  Page one = blank;
  write(one, 3, 3, "x");
  EXPECT_EQ(render_frame(&blank, one, kFullSize, kXtermCursorCodes, &colours),
            "\x1b[?7l\x1b[3;3H\x1b[0;37;40mx\x1b[?7h");
  EXPECT_EQ(colours, 7);
  Page two = one;
  write(two, 4, 4, "y");
  EXPECT_EQ(render_frame(&one, two, kFullSize, kXtermCursorCodes, &colours), "\x1b[?7l\x1b[4;4Hy\x1b[?7h");
  Page three = two;
  write(three, 5, 5, "z", 112);
  EXPECT_EQ(render_frame(&two, three, kFullSize, kXtermCursorCodes, &colours),
            "\x1b[?7l\x1b[5;5H\x1b[0;30;47mz\x1b[?7h");
  EXPECT_EQ(colours, 112);
  // A whole frame clears the colours first and sets them again.
  const std::string whole = render_frame(nullptr, three, kFullSize, kXtermCursorCodes, &colours);
  EXPECT_NE(whole.find("\x1b[0;37;40m"), std::string::npos);
}

TEST(TerminalDisplayTest, FramesWithScrollsAndKeptColoursKeepTheTerminalEqualToThePage) {
  Page page = title_page();
  Terminal terminal(25, 80);
  int colours = -1;
  terminal.apply(render_frame(nullptr, page, kFullSize, kXtermCursorCodes, &colours));
  Scribbler random{777};
  for (int frame = 0; frame < 300; ++frame) {
    const auto attribute = static_cast<std::uint8_t>(random.next(2) ? 7 : 112);
    // About one frame in three scrolls by 1 to 4 lines before the edits, so the renderer has to
    // find a scroll among other changes. The blank rows come in either attribute.
    Page changed = random.next(3) == 0 ? scrolled(page, static_cast<int>(random.next(4)) + 1, attribute) : page;
    random.scribble(changed, 20);
    terminal.apply(render_frame(&page, changed, kFullSize, kXtermCursorCodes, &colours));
    page = changed;
    SCOPED_TRACE(frame);
    expect_shows(terminal, page, kFullSize);
    ASSERT_EQ(terminal.cursor_visible, page.cursor_shape != CursorShape::kHidden);
    if (terminal.cursor_visible) {
      ASSERT_EQ(terminal.cursor_row, page.cursor_row);
      ASSERT_EQ(terminal.cursor_column, page.cursor_column);
    }
  }
  // Guards the test itself: a renderer that redrew everything and never scrolled would pass the
  // checks above.
  EXPECT_GT(terminal.scrolls, 50);
}

TEST(TerminalDisplayTest, ExitLeavesThePageAndTheCursorWhereThePageHasIt) {
  Page page = title_page();
  page.cursor_row = 12;
  page.cursor_column = 7;
  // The scroll region is the whole screen again, the cursor kept in place.
  EXPECT_EQ(render_exit(page, kFullSize), "\x1b[12;7H" + std::string(kXtermCursorCodes.reset_text));
  // Row 12 does not exist on ten rows, so no move is sent, only the reset text.
  EXPECT_EQ(render_exit(page, TerminalSize{10, 80}), kXtermCursorCodes.reset_text);
  Terminal terminal(25, 80);
  terminal.apply(render_frame(nullptr, page, kFullSize));
  terminal.apply(render_exit(page, kFullSize));
  EXPECT_EQ(terminal.cursor_row, 12);
  EXPECT_EQ(terminal.cursor_column, 7);
  EXPECT_TRUE(terminal.cursor_visible);
}

// What a crash leaves: a frame cut off at any byte, then the fixed reset text
// that the crash handler writes. The terminal must be as a shell expects it
// whatever the frame had changed: autowrap on, the whole screen scrolling,
// colours reset, the cursor shown in the terminal's own shape, and where the
// cut left it.
TEST(TerminalDisplayTest, TheResetTextUndoesAFrameCutShortAnywhere) {
  Page page = title_page();
  for (int r = 2; r <= 24; ++r) write(page, r, 1, "EXP  1.99000988388534" + std::to_string(r));
  page.cursor_row = 24;
  page.cursor_shape = CursorShape::kUnderline;
  // Scroll, new colours, three-byte glyphs, a cursor move and a new shape all fall in one frame,
  // so the cuts land inside each kind of output.
  Page next = scrolled(page, 2, 112);
  write(next, 23, 1, "LOG  \xB0\xDB.5", 112);
  next.cursor_row = 5;
  next.cursor_column = 9;
  next.cursor_shape = CursorShape::kHalfBlock;
  struct Case {
    const CursorCodes* codes;
    std::string own_shape;
  };
  for (const Case& c : {Case{&kXtermCursorCodes, "0"}, Case{&kLinuxConsoleCursorCodes, "?0"}}) {
    const std::string first = render_frame(nullptr, page, kFullSize, *c.codes);
    const std::string frame = render_frame(&page, next, kFullSize, *c.codes);
    ASSERT_NE(frame.find("\x1b[1;24r"), std::string::npos) << "the frame should scroll";
    // Both ends count: 0 is a frame of which nothing was sent, frame.size() one sent whole.
    for (std::size_t cut = 0; cut <= frame.size(); ++cut) {
      SCOPED_TRACE(c.own_shape + ", cut after " + std::to_string(cut) + " bytes");
      const std::string cut_frame = frame.substr(0, cut);
      // Replays the cut frame without the reset text, to learn where the cut left the cursor. Its
      // problems are not checked, since a sequence left unfinished at the end is reported there.
      Terminal before_reset(25, 80);
      before_reset.apply(first);
      before_reset.apply(cut_frame);
      Terminal terminal(25, 80);
      terminal.apply(first);
      // One call, so that the reset text follows the cut directly; in a call of its own, the
      // broken sequence before it would be reported as a problem.
      terminal.apply(cut_frame + std::string(c.codes->reset_text));
      ASSERT_EQ(terminal.problems, std::vector<std::string>{});
      ASSERT_TRUE(terminal.wraps());
      ASSERT_TRUE(terminal.whole_screen_scrolls());
      ASSERT_EQ(terminal.colours(), "\x1b[0m");
      ASSERT_TRUE(terminal.cursor_visible);
      ASSERT_EQ(terminal.cursor_shape, c.own_shape);
      ASSERT_EQ(terminal.cursor_row, before_reset.cursor_row);
      ASSERT_EQ(terminal.cursor_column, before_reset.cursor_column);
    }
  }
}

TEST(TerminalDisplayTest, TheLinuxConsoleGetsItsOwnCursorCodes) {
  struct Case {
    std::string_view term;
    const CursorCodes* codes;
  };
  for (const Case& c : {Case{"linux", &kLinuxConsoleCursorCodes},
                        Case{"linux-16color", &kLinuxConsoleCursorCodes},
                        Case{"xterm-256color", &kXtermCursorCodes}, Case{"tmux-256color", &kXtermCursorCodes},
                        Case{"", &kXtermCursorCodes}}) {
    // Compares addresses, so the function must return a reference to the shared constant, not to
    // an equal copy.
    EXPECT_EQ(&cursor_codes_for(c.term), c.codes) << c.term;
  }
  Page underline;
  underline.cursor_shape = CursorShape::kUnderline;
  Page insert = underline;
  insert.cursor_shape = CursorShape::kHalfBlock;
  // A change of shape alone sends one code here too, taken from the set passed in.
  EXPECT_EQ(render_frame(&underline, insert, kFullSize, kLinuxConsoleCursorCodes), "\x1b[?4c");
  EXPECT_EQ(render_frame(&insert, underline, kFullSize, kLinuxConsoleCursorCodes), "\x1b[?2c");
  EXPECT_EQ(render_exit(insert, kFullSize, kLinuxConsoleCursorCodes),
            "\x1b[1;1H" + std::string(kLinuxConsoleCursorCodes.reset_text));
}

}  // namespace
}  // namespace bonferroni
