#include "text/message_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace bonferroni {
namespace {

TEST(OneLineText, NothingOfTheTextCanActOnTheTerminal) {
  const struct {
    std::string text;
    std::string line;
  } cases[] = {
      {"lp: no such queue\n", "lp: no such queue"},
      {"  first\r\n\tsecond  \n\nthird\n", "first second third"},
      {"\x1b[2J\x07gone\x7f", "?[2J?gone?"},
      {"caf\xC3\xA9 \xE2\x80\x94 ok", "caf\xC3\xA9 \xE2\x80\x94 ok"},  // UTF-8 stays
      {"C1 \xC2\x9B" "2J", "C1 ?2J"},                                  // a C1 control does not
      {"bad \xC3 cut \xE2\x80", "bad ? cut ??"},
      {"overlong \xC0\xAF and \xED\xA0\x80", "overlong ?? and ???"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(one_line_text(c.text), c.line);
  }
}

// Characters that are not seen but change how the line reads: a right-to-left
// override would show "gnp.exe" as "exe.png"; a zero-width space would hide
// inside a word. The table of them is Unicode 15's categories Cf, Zl and Zp
// (Python's unicodedata 14.0 lists the same ranges, but for U+13439..U+1343F,
// new in 15.0).
TEST(OneLineText, CharactersThatAreNotSeenAreShownAsAQuestionMark) {
  const struct {
    std::string text;
    std::string line;
  } cases[] = {
      {"a\u202Egnp.exe", "a?gnp.exe"},  // RIGHT-TO-LEFT OVERRIDE
      {"\u202A\u202B\u202C\u202D", "????"},
      {"\u2066x\u2067y\u2068z\u2069", "?x?y?z?"},  // the isolates
      {"\u200E\u200F", "??"},                         // the marks
      {"zero\u200Bwidth\u200C\u200D", "zero?width??"},
      {"\u2060\uFEFF\u00AD\u061C\u180E", "?????"},
      {"\u2028\u2029", "??"},  // line and paragraph separators
      {"\u2061\u2064\u206A\u206F\uFFF9\uFFFB", "??????"},
      {"\U000E0001\U000E0041\U000E007F", "???"},  // tags
      {"\U000110BD\U0001343F\U0001BCA0\U0001D173", "????"},
      // Their neighbours are seen.
      {"\u00AC\u00AE\u200A\u2010\u2030\u2065\uFEFE\uFF00\uFFFC\U000E0080", "\u00AC\u00AE\u200A\u2010\u2030\u2065\uFEFE\uFF00\uFFFC\U000E0080"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(one_line_text(c.text), c.line);
    EXPECT_EQ(one_line_text(c.text, 300, Blanks::kKept), c.line);
  }
}

// A quote of what the user gave: every blank where it was, and tabs and line
// ends shown as the control bytes they are.
TEST(OneLineText, KeptBlanksStayAndTabsAndLineEndsAreControlBytes) {
  const struct {
    std::string text;
    std::string line;
  } cases[] = {
      {"3\r", "3?"},
      {" 3 ", " 3 "},
      {"\t0.05  x\n", "?0.05  x?"},
      {"\r\n", "??"},
      {"a\x1b[2Jb\u202E", "a?[2Jb?"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(one_line_text(c.text, 300, Blanks::kKept), c.line);
  }
  EXPECT_EQ(one_line_text("ab  cd", 5, Blanks::kKept), "ab  c...");
}

TEST(OneLineText, ALongTextIsCutAtAWholeCharacter) {
  EXPECT_EQ(one_line_text("abcdef", 4), "abcd...");
  EXPECT_EQ(one_line_text("abc\xC3\xA9", 4), "abc...");
  EXPECT_EQ(one_line_text("ab cd", 5), "ab cd");
}

}  // namespace
}  // namespace bonferroni
