/*
 * Prints items through pictures and compares the text that lands on the console page or in the
 * printer bytes. A statement takes its picture from begin_picture; each print_picture_item then
 * fills the next field and writes the literal text up to the field after it. An item with kEndLine
 * also ends the line and leaves the statement without a picture, ready for the next begin_picture.
 * Most tests go through written, which reads back row 1 up to the cursor, so the screen is cleared
 * before another picture is tried.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/picture.hpp"
#include "runtime/print.hpp"
#include "runtime/runtime.hpp"
#include "support/raised_error.hpp"
#include "support/runtime_test.hpp"
#include "support/scripted_platform.hpp"

namespace bonferroni {
namespace {

using test_support::row_text;

struct PictureTest : test_support::TrappedRuntimeTest<> {
  PrintStatement screen{Destination::kScreen, std::nullopt};

  // The items in the picture, the statement left open; what row 1 shows up to
  // the cursor.
  std::string written(std::string_view picture, const std::vector<Item>& items) {
    begin_picture(screen, picture);
    // Continue marks keep the cursor right behind the text. A line end would move it to another
    // row, and shown would then cut row 1 at the wrong column.
    for (const Item& item : items) print_picture_item(rt, screen, item, ItemEnd::kContinue);
    return shown();
  }

  std::string shown() {
    // Columns count from 1, so the cursor stands one past the text: after "  5" it is in column 4
    // and three characters are kept. Cutting here rather than trimming keeps the blanks a field or
    // literal text ends with. It works only while the output stays on row 1.
    return row_text(rt.console.page(), 1).substr(0, rt.console.cursor_column - 1);
  }

  // The error number an item raises, after the items before it.
  std::int16_t error_of(std::string_view picture, const std::vector<Item>& items) {
    // The raised error arrives as an exception, so the text written before it stays on the page
    // and shown can still read it afterwards.
    return test_support::raised_by([&] { written(picture, items); }).number;
  }
};

// The item's type matters as well as its value: 123 as an integer gives an "E" exponent, 123.0 a
// "D".
struct FieldCase {
  const char* picture;
  Item item;
  const char* text;
};

// With an exponent, a position before the point goes to the sign: 1.959964 in "#.#######^^^^" has
// no digit left there and becomes 0.1959964 x 10^1, while -2.5 puts its minus in that place. A
// three-digit exponent shows "%" and its last digit: 1.5e105 is 0.15 x 10^106, hence "+%6".
// Rounding comes before the width check, so 99.99996 turns into 100.0000 and no longer fits
// "##.####".
TEST_F(PictureTest, NumbersInFields) {
  const FieldCase cases[] = {
      // One for each picture shape of the result lines.
      {"#.######", 0.05, "0.050000"},
      {".######", 0.01, ".010000"},
      {".###", 0.05, ".050"},
      {"###", std::int16_t{5}, "  5"},
      {"###", 5.0, "  5"},
      {"####", std::int16_t{10}, "  10"},
      {"####", 10.0, "  10"},
      {"##.####", 1.959964, " 1.9600"},
      {"####.####", 2.228139, "   2.2281"},
      {"#.####", 0.4227, "0.4227"},
      {"#.#######^^^^", 1.959964, "0.1959964D+01"},
      {"#.#######^^^^", -2.5, "-.2500000D+01"},
      // Fields too narrow: the mark, then the number whole or in exponent form.
      {"###", std::int16_t{1000}, "%1000"},
      {"###", 1000.0, "%1000"},
      {"####", 12345.0, "%12345"},
      {"####.####", 405284.07, "%405284.0700"},
      {"##.####", 99.99996, "%100.0000"},
      {"###", 12345678.0, "% 12D+06"},
      {"####.####", 123456789.12345678, "% 123.4568D+06"},
      {"###", std::int32_t{1234567890}, "% 12E+08"},
      {".###", -0.05, "%-.050"},
      {"#.##", -1.5, "%-1.50"},
      // Rounding to the field, carries included.
      {"##.####", 9.99996, "10.0000"},
      {".###", 0.0006, ".001"},
      {".###", 0.0004, ".000"},
      {"#.#", -0.25, "-.3"},
      {"##.", 3.6, " 4."},
      {"##.##", -1.5, "-1.50"},
      {"#.######", 0.0, "0.000000"},
      {"###", 0.0, "  0"},
      {".###", 0.0, ".000"},
      {"###", std::int16_t{-32768}, "%-32768"},
      // Exponent fields: "D" for reals, "E" for integers, "%" for three digits.
      {"#.#######^^^^", 1.5e105, "0.1500000D+%6"},
      {"#.##^^^^", 1e-120, "0.10D-%9"},
      {"#.##^^^^", 0.000123, "0.12D-03"},
      {"##.##^^^^", std::int16_t{123}, " 1.23E+02"},
      {"##.##^^^^", 123.0, " 1.23D+02"},
      {"##.##^^^^", -999.99, "-1.00D+03"},
      {"#.##^^^^", 0.0, "0.00D+00"},
      {"#^^^^", 5.0, "5D+00"},
      {"###^^^^", std::int32_t{-2147483647 - 1}, "-21E+08"},
  };
  for (const FieldCase& c : cases) {
    // Each case must start at row 1, column 1, because written returns everything on that row,
    // including text left by an earlier case.
    rt.console.clear_screen();
    EXPECT_EQ(written(c.picture, {c.item}), c.text) << c.picture;
  }
}

// An empty string still fills its position with a space, so the text after the field keeps its
// column.
TEST_F(PictureTest, OneCharacterFieldTakesTheFirstCharacterOrASpace) {
  EXPECT_EQ(written("!", {std::string_view(",")}), ",");
  rt.console.clear_screen();
  EXPECT_EQ(written("<!>", {std::string_view("xyz")}), "<x>");
  rt.console.clear_screen();
  EXPECT_EQ(written("<!>", {std::string_view("")}), "< >");
}

TEST_F(PictureTest, WholeResultLines) {
  // The second field touches the word before it; the gap in the output comes from right-aligning,
  // 5 in three positions being two blanks and the digit.
  const std::string_view split =
      "E/w alpha .### divided among### comparisons = p/c alpha .######";
  EXPECT_EQ(written(split, {0.05, std::int16_t{5}, 0.01}),
            "E/w alpha .050 divided among  5 comparisons = p/c alpha .010000");
  rt.console.clear_screen();
  EXPECT_EQ(written(split, {0.05, std::int16_t{3}, 0.05 / 3}),
            "E/w alpha .050 divided among  3 comparisons = p/c alpha .016667");
  rt.console.clear_screen();
  // Three fields stand side by side here. The "!" ends the number field before it and takes the
  // comma as a string item of its own.
  EXPECT_EQ(written("For probability #.######, the critical value of F(###!####)",
                    {0.01, 5.0, std::string_view(","), 10.0}),
            "For probability 0.010000, the critical value of F(  5,  10)");
  rt.console.clear_screen();
  EXPECT_EQ(written("   =  #.####", {0.7079}), "   =  0.7079");
}

TEST_F(PictureTest, ValueLinesEndWithTheirLineFeedThenTheLineEnd) {
  const std::string z =
      "For probability #.######, critical value of Z = ##.####"
      "  (#.#######^^^^)\n";
  begin_picture(screen, z);
  print_picture_item(rt, screen, 0.01, ItemEnd::kContinue);
  print_picture_item(rt, screen, 2.575829, ItemEnd::kContinue);
  // The last item also writes the closing ")" and the picture's own line feed, which moves to row
  // 2. The line end then moves on to row 3, so row 2 stays empty.
  print_picture_item(rt, screen, 2.575829, ItemEnd::kEndLine);
  EXPECT_EQ(test_support::row_trimmed(rt.console.page(), 1),
            "For probability 0.010000, critical value of Z =  2.5758  (0.2575829D+01)");
  EXPECT_EQ(test_support::row_trimmed(rt.console.page(), 2), "");
  EXPECT_EQ(rt.console.cursor_row, 3);
  EXPECT_EQ(rt.console.cursor_column, 1);
  EXPECT_FALSE(screen.picture.has_value());

  begin_picture(screen, "   =  ####.####  (#.#######^^^^)\n");
  print_picture_item(rt, screen, 3.169273, ItemEnd::kContinue);
  print_picture_item(rt, screen, 3.169273, ItemEnd::kEndLine);
  EXPECT_EQ(test_support::row_trimmed(rt.console.page(), 3), "   =     3.1693  (0.3169273D+01)");
  EXPECT_EQ(rt.console.cursor_row, 5);
}

// The picture's line feed goes out as a single byte, while the line end adds a carriage return and
// a line feed, giving "\n\r\n" after the second picture.
TEST_F(PictureTest, PrinterGetsTheBytesWithTheLineFeedInPlace) {
  PrintStatement printer{Destination::kPrinter, std::nullopt};
  begin_picture(printer, "For probability #.######, the critical value of F(###!####)");
  print_picture_item(rt, printer, 0.01, ItemEnd::kContinue);
  print_picture_item(rt, printer, 5.0, ItemEnd::kContinue);
  print_picture_item(rt, printer, std::string_view(","), ItemEnd::kContinue);
  print_picture_item(rt, printer, 10.0, ItemEnd::kEndLine);
  begin_picture(printer, "   =  ####.####  (#.#######^^^^)\n");
  print_picture_item(rt, printer, 3.169273, ItemEnd::kContinue);
  print_picture_item(rt, printer, 3.169273, ItemEnd::kEndLine);
  EXPECT_EQ(platform.printer_bytes,
            "For probability 0.010000, the critical value of F(  5,  10)\r\n"
            "   =     3.1693  (0.3169273D+01)\n\r\n");
  EXPECT_EQ(test_support::row_trimmed(rt.console.page(), 1), "");
}

TEST_F(PictureTest, ScanWritesLiteralTextUpToTheNextFieldOnly) {
  // After the last item: the literal text up to the next field, nothing beyond.
  EXPECT_EQ(written("a# b# c", {1.0}), "a1 b");
  rt.console.clear_screen();
  EXPECT_EQ(written("a# b# c", {1.0, 2.0}), "a1 b2 c");
  rt.console.clear_screen();
  // An item beyond the last field starts again at the beginning.
  EXPECT_EQ(written("x=# y", {1.0, 2.0}), "x=1 yx=2 y");
  rt.console.clear_screen();
  // Marks that start no field are literal text.
  EXPECT_EQ(written("ok. #.##, ^^^^#^^^!", {1.0, 7.0, std::string_view("q")}),
            "ok. 1.00, ^^^^7^^^q");
  rt.console.clear_screen();
  // Exactly four carets make an exponent, so the fifth is literal text. Three after a field, as in
  // "#^^^!", are too few and are all literal.
  EXPECT_EQ(written("#^^^^^", {5.0}), "5D+00^");
}

TEST_F(PictureTest, ThePictureIsCopiedWhenTheStatementBegins) {
  std::string picture = "<#>";
  begin_picture(screen, picture);
  // The new text has the same length and holds only string fields. If the statement still looked
  // at this string, the number 4.0 would meet a "!" and be refused.
  picture = "!!!";
  print_picture_item(rt, screen, 4.0, ItemEnd::kContinue);
  EXPECT_EQ(row_text(rt.console.page(), 1).substr(0, 3), "<4>");
}

// A picture without any field is refused before its literal text is written. Otherwise the text
// before the bad field, and the items already printed, stay on the screen. The point counts toward
// a field's width: 24 positions pass, 25 do not.
TEST_F(PictureTest, RefusedPicturesAndItems) {
  struct ErrorCase {
    const char* picture;
    std::vector<Item> items;
    std::int16_t error;
    const char* written_before;
  };
  const ErrorCase cases[] = {
      {"", {1.0}, kIllegalFunctionCall, ""},
      {"no field here. ^^^^", {1.0}, kIllegalFunctionCall, ""},
      {"ab #########################", {1.0}, kIllegalFunctionCall, "ab "},
      {"############.############", {1.0}, kIllegalFunctionCall, ""},
      {"# then .########################", {1.0}, kIllegalFunctionCall, "1 then "},
      {"ab ! cd", {5.0}, kTypeMismatch, "ab "},
      {"ab # cd", {std::string_view("x")}, kTypeMismatch, "ab "},
      {"#!", {std::int16_t{3}, std::int32_t{4}}, kTypeMismatch, "3"},
  };
  for (const ErrorCase& c : cases) {
    rt.console.clear_screen();
    // The same statement is used again after every error; begin_picture starts it over.
    EXPECT_EQ(error_of(c.picture, c.items), c.error) << c.picture;
    EXPECT_EQ(shown(), c.written_before) << c.picture;
  }
  // The widest field allowed.
  rt.console.clear_screen();
  EXPECT_EQ(written("#######################.", {1.0}), "                      1.");
}

}  // namespace
}  // namespace bonferroni
