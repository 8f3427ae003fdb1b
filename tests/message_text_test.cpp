/*
 * Checks that one_line_text turns any message into one printable line: white space runs collapse,
 * control and malformed bytes become question marks, and long texts are cut.
 */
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
      {"C1 \xC2\x9B" "2J", "C1 ??2J"},                                 // a C1 control does not
      {"bad \xC3 cut \xE2\x80", "bad ? cut ??"},
      {"overlong \xC0\xAF and \xED\xA0\x80", "overlong ?? and ???"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(one_line_text(c.text), c.line);
  }
}

// The limit counts bytes and leaves out the dots. A cut at 4 would split the two-byte last
// character, so 3 bytes remain.
TEST(OneLineText, ALongTextIsCutAtAWholeCharacter) {
  EXPECT_EQ(one_line_text("abcdef", 4), "abcd...");
  EXPECT_EQ(one_line_text("abc\xC3\xA9", 4), "abc...");
  EXPECT_EQ(one_line_text("ab cd", 5), "ab cd");
}

}  // namespace
}  // namespace bonferroni
