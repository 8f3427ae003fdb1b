/*
 * Checks the parsers that read a number or a text item from a typed line, and the runtime call
 * that raises their failures. Both parsers take a line and a start index and return the value with
 * the position where the read stopped, which lets a caller judge the character found there.
 * parse_number does not raise: it returns an error number, 0 on success. number_value drops the
 * position, ignores whatever follows the number and raises the error at the current step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "runtime/number_parse.hpp"
#include "runtime/errors.hpp"
#include "runtime/runtime.hpp"
#include "support/runtime_test.hpp"
#include "support/scripted_platform.hpp"

namespace bonferroni {
namespace {

struct Accepted {
  std::string_view line;
  double value;
  std::size_t position;  // where the read stops: the deciding character
};

// Blanks, tabs and line feeds inside a decimal number are skipped, and missing digits count as
// zero. Hexadecimal and octal forms are read as signed 16-bit values while they fit in 16 bits and
// as signed 32-bit values above that: &HFFFF is -1, &H10000 is 65536 and &HFFFFFFFF is -1 again.
TEST(NumberParse, AcceptedForms) {
  const Accepted cases[] = {
      {"", 0, 0},
      {"   ", 0, 3},
      {"  .05  ", 0.05, 7},
      {"5E-2", 0.05, 4},
      {"5e-2", 0.05, 4},
      {"5D-2", 0.05, 4},
      {"5d-2", 0.05, 4},
      {"- .5", -0.5, 4},
      {"1 000", 1000, 5},
      {"\t1\n2 3\t", 123, 7},
      {"5%", 5, 2},
      {"5#", 5, 2},
      {"5!", 5, 2},
      {"-32768%", -32768, 7},
      {"32767%", 32767, 6},
      {"2147483647&", 2147483647, 11},
      {"-2147483648&", -2147483648.0, 12},
      {"E5", 0, 2},
      {".", 0, 1},
      {"-", 0, 1},
      {"+", 0, 1},
      {"3E", 3, 2},
      {"3E+", 3, 3},
      {"3e-", 3, 3},
      {"+7", 7, 2},
      {"1.5E+3", 1500, 6},
      {"1 . 5 e 2", 150, 9},
      {"0.000123", 0.000123, 8},
      {"000012", 12, 6},
      {"1E-400", 0, 6},
      {"-1E-400", 0, 7},
      {"1E-99999999999", 0, 14},
      {"4.9E-324", 4.9E-324, 8},
      {"1.797693134862315E308", 1.797693134862315E308, 21},
      {"&H10", 16, 4},
      {"&h10", 16, 4},
      {"&HFFFF", -1, 6},
      {"&Hffff", -1, 6},
      {"&H8000", -32768, 6},
      {"&H7FFF", 32767, 6},
      {"&H10000", 65536, 7},
      {"&HFFFFFFFF", -1, 10},
      {"&H80000000", -2147483648.0, 10},
      {"&17", 15, 3},
      {"&O17", 15, 4},
      {"&o17", 15, 4},
      {"&177777", -1, 7},
      {"&", 0, 1},
      {"&H", 0, 2},
      {"&HFFFF%", -1, 7},
      {"&H10000&", 65536, 8},
      {"  &H10  ", 16, 8},
  };
  for (const Accepted& c : cases) {
    const ParsedNumber number = parse_number(c.line, 0);
    EXPECT_EQ(number.error, 0) << '"' << c.line << '"';
    // The doubles are compared exactly, with no tolerance, so a value one step off fails.
    EXPECT_EQ(number.value, c.value) << '"' << c.line << '"';
    EXPECT_EQ(number.position, c.position) << '"' << c.line << '"';
  }
}

// Negative zero compares equal to 0, so the tables cannot tell the two apart; signbit can.
TEST(NumberParse, ZeroHasNoSign) {
  for (std::string_view line : {"-", "-0", "-0.000", "-E5", "-1E-400"}) {
    EXPECT_FALSE(std::signbit(parse_number(line, 0).value)) << line;
  }
}

TEST(NumberParse, StopsAtTheCharacterThatEndsTheNumber) {
  // The two kinds of number treat blanks differently. "5 %" takes the mark and stops at 3, while
  // "&H10 %" has ended at the blank: the read moves on to index 5 and leaves the mark there.
  const Accepted cases[] = {
      {"0,05", 0, 1},       // a decimal comma
      {"1, 2", 1, 1},
      {"12abc", 12, 2},
      {"abc", 0, 0},
      {"1.2.3", 1.2, 3},    // a second point ends the number
      {"+-5", 0, 1},
      {"&H1 0", 1, 4},      // blanks end the hexadecimal form
      {"&H1G", 1, 3},
      {"&18", 1, 2},        // 8 is no octal digit
      {"&H10 %", 16, 5},    // the mark must follow the form directly
      {"3 apples", 3, 2},
      {"5 %", 5, 3},        // inside a decimal number blanks do not count
  };
  for (const Accepted& c : cases) {
    const ParsedNumber number = parse_number(c.line, 0);
    EXPECT_EQ(number.error, 0) << c.line;
    EXPECT_EQ(number.value, c.value) << c.line;
    EXPECT_EQ(number.position, c.position) << c.line;
  }
}

TEST(NumberParse, StartsAtTheGivenPosition) {
  // The start index 2 is the blank after the comma. The returned position counts from the start of
  // the line, not from the start index, so 7 is the second comma.
  const ParsedNumber number = parse_number("1, 2.5 ,3", 2);
  EXPECT_EQ(number.value, 2.5);
  EXPECT_EQ(number.position, 7u);
}

struct Refused {
  std::string_view line;
  std::int16_t error;
};

// A mark limits the number to whole values in its range: -32768 to 32767 for %, and the signed
// 32-bit range for &. An exponent rules the % mark out even when the value is whole, as in "5E0%".
TEST(NumberParse, RefusedForms) {
  const Refused cases[] = {
      {"1E400", kOverflowError},
      {"-1E400", kOverflowError},
      {"1E99999999999", kOverflowError},
      {"1.7976931348623157E308", kOverflowError},  // rounds to the largest double
      {"1.8E308", kOverflowError},
      {"1E400%", kOverflowError},  // the size is checked before the mark
      {"&H100000000", kOverflowError},
      {"0.05%", kTypeMismatch},
      {"5E0%", kTypeMismatch},
      {"3E%", kTypeMismatch},
      {"32768%", kTypeMismatch},
      {"-32769%", kTypeMismatch},
      {"2147483648&", kTypeMismatch},
      {"1.5&", kTypeMismatch},
      {"&H10000%", kTypeMismatch},
  };
  for (const Refused& c : cases) {
    EXPECT_EQ(parse_number(c.line, 0).error, c.error) << c.line;
  }
}

TEST(NumberParse, OnlyEighteenSignificantDigitsAreTaken) {
  // Each 19th digit would carry the value past a rounding midpoint; the first
  // 18 alone stay below it.
  EXPECT_EQ(parse_number("1.000000000000000112", 0).value, 1.0);
  // All 18 digits count here. They add 1.2E-16 to 1, above the midpoint at about 1.11E-16, so the
  // value rounds up to the next double.
  EXPECT_EQ(parse_number("1.00000000000000012", 0).value, 1.0000000000000002);
  EXPECT_EQ(parse_number("0.0002503462348902940149", 0).value, 0.000250346234890294);
  // Leading zeros do not count.
  EXPECT_EQ(parse_number("0.0000000000000000001234", 0).value, 1.234e-19);
  // A dropped digit before the point still counts for the size; 2^63 + 1024
  // is the midpoint to the next double.
  EXPECT_EQ(parse_number("9223372036854776833", 0).value, 9223372036854775808.0);
  // The last four of the 22 digits are dropped, but each still raises the power of ten by one,
  // which keeps the size at 1.2E21.
  EXPECT_EQ(parse_number("1234567890123456789012", 0).value, 1.23456789012345678e21);
}

TEST(NumberParse, IsCorrectlyRounded) {
  EXPECT_EQ(parse_number("0.1", 0).value, 0.1);
  EXPECT_EQ(parse_number("2.2250738585072014E-308", 0).value,
            std::numeric_limits<double>::min());
  EXPECT_EQ(parse_number("9007199254740993", 0).value, 9007199254740992.0);  // tie to even
  // 2^53 + 3 lies halfway between 2^53 + 2 and 2^53 + 4. The even significand is the upper one, so
  // this tie goes up where the one before goes down.
  EXPECT_EQ(parse_number("9007199254740995", 0).value, 9007199254740996.0);
}

struct TextCase {
  std::string_view line;
  std::string_view value;
  std::size_t position;
};

TEST(TextItemParse, Cases) {
  // Quotes keep a comma inside the value, and the read stops after the closing quote, so "a"b
  // stops at the b. An unclosed quote runs to the end of the line. Blanks after an item are passed
  // over, which leaves the position for "Y ,N" on the comma.
  const TextCase cases[] = {
      {"", "", 0},
      {"   ", "", 3},
      {"  yes  ", "yes", 7},
      {"Y,N", "Y", 1},
      {"Y ,N", "Y", 2},
      {"\"Y, N\"", "Y, N", 6},
      {"  \"Y, N\"  ", "Y, N", 10},
      {"\"unclosed, rest", "unclosed, rest", 15},
      {"\"a\"b", "a", 3},
      {"a b\t", "a b\t", 4},  // only spaces are trimmed from the value
      {"\t\nx", "x", 3},
      {",", "", 0},
  };
  for (const TextCase& c : cases) {
    const ParsedText text = parse_text_item(c.line, 0);
    EXPECT_EQ(text.value, c.value) << c.line;
    EXPECT_EQ(text.position, c.position) << c.line;
  }
}

struct NumberValueTest : test_support::RuntimeTest<> {};

TEST_F(NumberValueTest, ReadsTheNumberAtTheStartAndIgnoresTheRest) {
  EXPECT_EQ(number_value(rt, "3 apples"), 3);
  EXPECT_EQ(number_value(rt, "apples"), 0);
  EXPECT_EQ(number_value(rt, " 2.5,7"), 2.5);
  EXPECT_EQ(number_value(rt, ""), 0);
}

TEST_F(NumberValueTest, RaisesItsFailuresToTheTrap) {
  // Turns a raised error into an exception that raised_by can catch and compare, instead of an end
  // of the program.
  test_support::trap_errors_as_exceptions(rt);
  for (const Refused& c : {Refused{"1E400", kOverflowError}, Refused{"0.05%", kTypeMismatch}}) {
    // Sets the location that the raised error must carry, so the comparison covers the step as
    // well as the number.
    begin_step(rt, 77);
    // The parentheses around the expected value keep the comma inside its braces from splitting
    // the macro's arguments.
    EXPECT_EQ(test_support::raised_by([&] { number_value(rt, c.line); }),
              (test_support::RaisedError{c.error, 77}))
        << c.line;
  }
}

}  // namespace
}  // namespace bonferroni
