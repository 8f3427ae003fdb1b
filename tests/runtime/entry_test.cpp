/*
 * Scripted keystrokes are run through prompted_entry and line_entry, and the tests check what
 * comes back, what the console page shows and where the cursor ends. Keys are queued on the
 * platform before the call, because the entry keeps reading until it accepts a line or the keys
 * run out. A retry is scripted by queuing a bad line ahead of a good one. Tests that loop over
 * answers build a new platform and Runtime per answer, so rows count from 1 each time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/entry.hpp"
#include "runtime/errors.hpp"
#include "runtime/runtime.hpp"
#include "support/runtime_test.hpp"
#include "support/scripted_platform.hpp"

namespace bonferroni {
namespace {

using test_support::row_trimmed;
using test_support::ScriptedPlatform;

constexpr std::string_view kRatePrompt = "What experimentwise error rate (decimal, not %)";
constexpr std::string_view kChoicePrompt = "Which option (1-6)";
// The prompt ends in a blank and the entry adds "? " itself, so the screen reads "(Y/N) ? ".
constexpr std::string_view kPrintoutPrompt = "Do you want a printout of this result (Y/N) ";

struct EntryTest : test_support::RuntimeTest<> {

  double number_entry(std::string_view prompt = kRatePrompt) {
    const std::vector<EntryValue> values =
        prompted_entry(rt, EntryRequest{.prompt = prompt, .items = {EntryItemKind::kNumberItem}});
    // A gtest ASSERT cannot be used in a function that returns a value, so a wrong count is only
    // recorded here; at(0) then throws on an empty result instead of reading past it.
    EXPECT_EQ(values.size(), 1u);
    return std::get<double>(values.at(0));
  }
  std::string text_entry(std::string_view prompt = kChoicePrompt, bool stay_on_line = false) {
    const std::vector<EntryValue> values =
        prompted_entry(rt, EntryRequest{.prompt = prompt,
                                        .stay_on_line = stay_on_line,
                                        .items = {EntryItemKind::kTextItem}});
    EXPECT_EQ(values.size(), 1u);
    return std::get<std::string>(values.at(0));
  }
  // Reads the fixture's own console; tests that build a local Runtime must read that one's page
  // instead.
  std::string row(int n) { return row_trimmed(rt.console.page(), n); }
  std::vector<std::string> rows(int first, int last) {
    std::vector<std::string> texts;
    for (int n = first; n <= last; ++n) texts.push_back(row(n));
    return texts;
  }
};

TEST_F(EntryTest, ANumberPromptTakesTheAnswer) {
  platform.type("  .05  \r");
  EXPECT_EQ(number_entry(), 0.05);
  // The two typed leading blanks stay on screen after "? ", though the number read ignores them.
  EXPECT_EQ(row(1), std::string(kRatePrompt) + "?   .05");
  EXPECT_EQ(rt.console.cursor_row, 2);
  EXPECT_EQ(rt.console.cursor_column, 1);
  EXPECT_EQ(platform.keys_left(), 0u);
}

// An empty line counts as one empty item, worth 0. The blank row 2 and the cursor on it show that
// no message was printed.
TEST_F(EntryTest, EnterAloneAtANumberPromptGivesZeroWithoutRetry) {
  platform.type("\r");
  EXPECT_EQ(number_entry(), 0);
  EXPECT_EQ(row(2), "");
  EXPECT_EQ(rt.console.cursor_row, 2);
}

TEST_F(EntryTest, TheScreenAfterAnAnswerThatIsNoNumber) {
  platform.type("abc\r.05\r");
  EXPECT_EQ(number_entry(), 0.05);
  const std::string prompt = std::string(kRatePrompt) + "? ";
  // Enter moves the cursor to row 2 and the message starts a new line from there, so row 2 stays
  // blank and the message lands on row 3.
  EXPECT_EQ(rows(1, 5), (std::vector<std::string>{prompt + "abc", "", "Redo from start",
                                                  prompt + ".05", ""}));
  EXPECT_EQ(rt.console.cursor_row, 5);
}

TEST_F(EntryTest, ReadingFailuresShowTheirMessageBeforeTheRetry) {
  struct Case {
    std::string_view answer;
    std::string_view message;
  };
  // These two answers get a message of their own, which pushes "Redo from start" to row 4 and the
  // new prompt to row 5. 1E400 is beyond the range of a double.
  for (const Case& c : {Case{"1E400", "Overflow"}, Case{"0.05%", "Type mismatch"}}) {
    ScriptedPlatform fresh;
    Runtime local{fresh};
    fresh.type(std::string(c.answer) + "\r7\r");
    const auto values = prompted_entry(
        local, EntryRequest{.prompt = "What df ", .items = {EntryItemKind::kNumberItem}});
    EXPECT_EQ(std::get<double>(values.at(0)), 7) << c.answer;
    std::vector<std::string> shown;
    for (int n = 1; n <= 5; ++n) shown.push_back(row_trimmed(local.console.page(), n));
    EXPECT_EQ(shown, (std::vector<std::string>{"What df ? " + std::string(c.answer), "",
                                               std::string(c.message), "Redo from start",
                                               "What df ? 7"}))
        << c.answer;
  }
}

TEST_F(EntryTest, AnswersThatDoNotFitANumberPromptAreRetried) {
  // A decimal comma makes two items of "0,05", and a lone comma makes two empty ones, so both fail
  // the count where Enter alone passes. The retry's -1 shows that negative numbers are accepted.
  for (std::string_view answer : {"0,05", "1, 2", "abc", "12abc", "1.2.3", ","}) {
    ScriptedPlatform fresh;
    Runtime local{fresh};
    fresh.type(std::string(answer) + "\r-1\r");
    const auto values = prompted_entry(
        local, EntryRequest{.prompt = "What df ", .items = {EntryItemKind::kNumberItem}});
    EXPECT_EQ(std::get<double>(values.at(0)), -1) << answer;
    EXPECT_EQ(row_trimmed(local.console.page(), 3), "Redo from start") << answer;
    EXPECT_EQ(row_trimmed(local.console.page(), 4), "What df ? -1") << answer;
  }
}

TEST_F(EntryTest, TextPromptAnswers) {
  struct Case {
    std::string_view typed;
    std::string_view value;
  };
  // Blanks around an answer are dropped, while quotes keep a comma inside one item. A quote left
  // open runs to the end of the line.
  const Case cases[] = {
      {"  yes  ", "yes"},
      {"", ""},
      {"   ", ""},
      {"\"Y, N\"", "Y, N"},
      {"\"Y, N", "Y, N"},
      {"  \"a\"  ", "a"},
  };
  for (const Case& c : cases) {
    ScriptedPlatform fresh;
    Runtime local{fresh};
    fresh.type(std::string(c.typed) + "\r");
    const auto values = prompted_entry(
        local, EntryRequest{.prompt = kChoicePrompt, .items = {EntryItemKind::kTextItem}});
    EXPECT_EQ(std::get<std::string>(values.at(0)), c.value) << c.typed;
    EXPECT_EQ(fresh.keys_left(), 0u) << c.typed;  // no retry
  }
}

TEST_F(EntryTest, ATextPromptRetriesASecondItemOrCharactersAfterTheQuote) {
  platform.type("Y,N\r\"Y\"es\r2\r");
  EXPECT_EQ(text_entry(), "2");
  // Each refused answer uses three rows (answer, blank, message), so the third prompt stands on
  // row 7.
  EXPECT_EQ(rows(1, 7), (std::vector<std::string>{"Which option (1-6)? Y,N", "", "Redo from start",
                                                  "Which option (1-6)? \"Y\"es", "",
                                                  "Redo from start", "Which option (1-6)? 2"}));
}

TEST_F(EntryTest, StayOnLineKeepsTheCursorOnTheAnswerRow) {
  platform.type("y\r");
  EXPECT_EQ(text_entry(kPrintoutPrompt, true), "y");
  EXPECT_EQ(row(1), "Do you want a printout of this result (Y/N) ? y");
  EXPECT_EQ(rt.console.cursor_row, 1);
  // The prompt's 44 characters, "? " and "y" fill columns 1 to 47, which leaves the cursor at 48.
  EXPECT_EQ(rt.console.cursor_column, 48);
}

TEST_F(EntryTest, StayOnLinePutsTheMessageRightAfterTheAnswer) {
  platform.type("Y,N\rn\r");
  EXPECT_EQ(text_entry(kPrintoutPrompt, true), "n");
  // With the cursor still on the answer's row, the message's new line is row 2, so no blank row
  // comes between.
  EXPECT_EQ(rows(1, 3), (std::vector<std::string>{
                            "Do you want a printout of this result (Y/N) ? Y,N", "Redo from start",
                            "Do you want a printout of this result (Y/N) ? n"}));
}

TEST_F(EntryTest, SeveralItemsAreSeparatedByCommas) {
  const EntryRequest request{"Pair", false, false,
                             {EntryItemKind::kNumberItem, EntryItemKind::kTextItem}};
  platform.type("1\r1,a,b\r 2.5 , x \r");
  const std::vector<EntryValue> values = prompted_entry(rt, request);
  EXPECT_EQ(std::get<double>(values.at(0)), 2.5);
  EXPECT_EQ(std::get<std::string>(values.at(1)), "x");
  // Too few items, then too many, each retried; no question mark.
  EXPECT_EQ(rows(1, 7), (std::vector<std::string>{"Pair1", "", "Redo from start", "Pair1,a,b", "",
                                                  "Redo from start", "Pair 2.5 , x"}));
}

TEST_F(EntryTest, ALineEntryKeepsTheLineAsTyped) {
  platform.type("  a, \"b\"  \r");
  // Unlike a text item, the line comes back with its outer blanks, comma and quotes; only the row
  // comparison trims the trailing blanks.
  EXPECT_EQ(line_entry(rt, "Press <Enter> to continue.", false), "  a, \"b\"  ");
  EXPECT_EQ(row(1), "Press <Enter> to continue.  a, \"b\"");
  EXPECT_EQ(rt.console.cursor_row, 2);
}

TEST_F(EntryTest, ALineEntryCanStayOnItsLine) {
  platform.type("\r");
  EXPECT_EQ(line_entry(rt, "Press <ENTER> when printer is ON. ", true), "");
  EXPECT_EQ(rt.console.cursor_row, 1);
  // The prompt is 34 characters and no question mark is added, so an empty answer leaves the
  // cursor at 35.
  EXPECT_EQ(rt.console.cursor_column, 35);
}

TEST_F(EntryTest, EndOfInputWhileWaitingIsRaisedToTheTrap) {
  test_support::trap_errors_as_exceptions(rt);
  // No Enter follows, so the keys run out in mid-answer; the half-typed "0." must raise the error,
  // not be returned as a number.
  platform.type("0.");
  EXPECT_EQ(test_support::raised_by([&] { number_entry(); }).number, kInputPastEnd);
}

TEST_F(EntryTest, TheBreakWhileAPromptWaits) {
  platform.type(".0");
  platform.press_break();
  // This key answers the "hit any key" line shown after the break; keys_left() at 0 proves it was
  // consumed before ProgramEnded was thrown.
  platform.type("k");
  EXPECT_THROW(number_entry("What df "), ProgramEnded);
  EXPECT_EQ(row(1), "What df ? .0*Break*");
  EXPECT_EQ(row(2), std::string(kHitAnyKeyText));
  EXPECT_EQ(platform.keys_left(), 0u);
}

}  // namespace
}  // namespace bonferroni
