/*
 * Checks the frame around the statistics: title line, introduction box, menu, and the restart
 * after an exponential overflow. Most tests queue a full key script, run the program to its end or
 * to a queued break, and compare fixed rows of the last page. A break placed where an answer is
 * due freezes the screen there, and its *Break* text marks where the cursor stood. Restart tests
 * also look at state that outlives a single request: the error trap, the printer and the tune
 * settings.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/errors.hpp"
#include "runtime/screen.hpp"
#include "flow/locations.hpp"
#include "flow/start_up.hpp"
#include "support/program_run.hpp"

namespace bonferroni {
namespace {

using test_support::find_row;
using test_support::ProgramRun;
using test_support::row_text;
using test_support::row_trimmed;
using test_support::rows;

// Also serves to recognise the introduction among the recorded pages, by its place at row 19,
// column 41.
constexpr std::string_view kIntroPrompt = "Press <Enter> to continue.";

// The address comes from the program's own code_address_text, so these tests check that it belongs
// to the reported location, not that its digits are right.
std::string stop_report(std::string_view message, int location) {
  return std::string(message) + " in line " + std::to_string(location) +
         " of module BONFERRO at address " + code_address_text(static_cast<std::uint16_t>(location));
}

// Rows 4 to 10 of the screen. The last entry is the empty row 10, which puts the prompt on row 11.
const std::vector<std::string> kMenuRows = {
    "         1.  Z (standard normal deviate) critical values.",
    "         2.  Student's t critical values.",
    "         3.  F (variance ratio) critical values.",
    "         4.  Pearson's r (correlation coefficient) critical values.",
    "         5.  Chi-squared critical values.",
    "         6.  Return to Main Menu.",
    "",
};

TEST(StartUpTest, TitleLineHasDateTitleAndTagInTheirColumns) {
  ProgramRun run;
  show_title_screen(run.rt);
  const Page& page = run.page();
  const std::string title = row_text(page, 1);
  // Offsets count from 0 and columns from 1: offset 23 with length 32 is columns 24 to 55, the
  // same span the loop below expects in reverse. The tag starts in column 73 and its two trailing
  // spaces fill the line to 80, so the trimmed length is 78.
  EXPECT_EQ(title.substr(0, 11), "05 Mar 1991");
  EXPECT_EQ(title.substr(23, 32), "  BONFERRONI  CRITICAL  VALUES  ");
  EXPECT_EQ(title.substr(72), "(QX,7)  ");
  EXPECT_EQ(row_trimmed(page, 1).size(), 78u);
  for (int column = 1; column <= 80; ++column) {
    const bool reversed = column >= 24 && column <= 55;
    EXPECT_EQ(test_support::attribute_at(page, 1, column),
              reversed ? kReverseAttribute : kNormalAttribute)
        << column;
  }
  EXPECT_EQ(row_trimmed(page, 2), "");
  EXPECT_EQ(row_trimmed(page, 3), "");
  EXPECT_EQ(run.rt.console.cursor_row, 4);
  EXPECT_EQ(run.rt.console.cursor_column, 1);
}

TEST(StartUpTest, DateTextIsReadAfreshEachTime) {
  ProgramRun run;
  EXPECT_EQ(make_date_text(run.rt), "05 Mar 1991");
  run.platform.date = Date{31, 12, 2024};
  EXPECT_EQ(make_date_text(run.rt), "31 Dec 2024");
  // A year below 1000 is padded to four digits, which keeps the text at the 11 characters its
  // columns allow.
  run.platform.date = Date{1, 1, 987};
  EXPECT_EQ(make_date_text(run.rt), "01 Jan 0987");
}

TEST(StartUpTest, IntroductionBoxFillsRows4To17AndPromptWaitsAtRow19Column41) {
  ProgramRun run;
  // With no key queued before it, the break arrives at the introduction's own wait, so the box is
  // still on the page when the program stops.
  run.platform.press_break();
  run.run();
  EXPECT_FALSE(run.returned);
  const Page& page = run.page();
  // The box is drawn with code page 437 line glyphs. Nine spaces, a corner, 55 cells and a corner
  // put it in columns 10 to 66.
  const std::string rule(55, '\xCD');
  EXPECT_EQ(row_trimmed(page, 4), "         \xC9" + rule + "\xBB");
  EXPECT_EQ(row_trimmed(page, 5), "         \xBA" + std::string(55, ' ') + "\xBA");
  EXPECT_EQ(row_trimmed(page, 6),
            "         \xBA  Designs which permit 2 or more PLANNED comparisons   \xBA");
  EXPECT_EQ(row_trimmed(page, 11),
            "         \xBA  of common statistics (Z, t, F, r, chi-squared)  for  \xBA");
  EXPECT_EQ(row_trimmed(page, 15),
            "         \xBA   see them gradually homing in on the final answer.   \xBA");
  EXPECT_EQ(row_trimmed(page, 16), "         \xBA" + std::string(55, ' ') + "\xBA");
  EXPECT_EQ(row_trimmed(page, 17), "         \xC8" + rule + "\xBC");
  EXPECT_EQ(row_trimmed(page, 18), "");
  // The break lands at the cursor, after the prompt; the key pause follows.
  EXPECT_EQ(row_text(page, 19).substr(0, 40), std::string(40, ' '));
  EXPECT_EQ(row_trimmed(page, 19).substr(40), std::string(kIntroPrompt) + "*Break*");
  EXPECT_EQ(row_trimmed(page, 20), "Hit any key to return to system");
  EXPECT_TRUE(run.rt.console.cursor_visible);
  // A break stops the program without ringing, unlike the error stops tested below, which ring
  // once.
  EXPECT_EQ(run.platform.bells, 0);
}

TEST(MenuTest, ChoiceSixReturnsWithoutBeepLeavingTheMenu) {
  ProgramRun run;
  run.platform.type("\r6\r");
  run.run();
  EXPECT_TRUE(run.returned);
  EXPECT_EQ(run.platform.bells, 0);
  // No key left over shows that choice 6 ends the program without a further question.
  EXPECT_EQ(run.platform.keys_left(), 0u);
  const Page& page = run.page();
  EXPECT_EQ(row_text(page, 1).substr(0, 11), "05 Mar 1991");
  EXPECT_EQ(rows(page, 4, 10), kMenuRows);
  EXPECT_EQ(row_trimmed(page, 11), "Which option (1-6)? 6");
  EXPECT_EQ(row_trimmed(page, 12), "");
  EXPECT_EQ(row_trimmed(page, 4 + 14), "") << "the introduction box is cleared";
}

TEST(MenuTest, AnswersThatDoNotRoundToAChoiceBeepAndAskAgain) {
  ProgramRun run;
  // 6.5 ends it: a tie goes to the even neighbour.
  run.platform.type("\r0\r7\r0.4\rword\r\r-1\r6.51\r6.5\r");
  run.run();
  EXPECT_TRUE(run.returned);
  EXPECT_EQ(run.platform.bells, 7);
  const Page& page = run.page();
  EXPECT_EQ(rows(page, 4, 10), kMenuRows) << "the menu is not drawn again";
  EXPECT_EQ(rows(page, 11, 19),
            (std::vector<std::string>{"Which option (1-6)? 0", "Which option (1-6)? 7",
                                      "Which option (1-6)? 0.4", "Which option (1-6)? word",
                                      "Which option (1-6)?", "Which option (1-6)? -1",
                                      "Which option (1-6)? 6.51", "Which option (1-6)? 6.5", ""}));
}

TEST(MenuTest, AnswerIsRoundedToTheNearestChoice) {
  struct Case {
    std::string_view answer;
    std::string_view next_prompt;
  };
  // Blanks around a number are ignored, and 5abc counts as 5. The next prompt tells which flow was
  // chosen, though choices 2 and 5 ask the same df question.
  const Case cases[] = {
      {"2.6", "Top df    ? "},    // rounds to 3: F
      {"1.5", "What df ? "},       // a tie goes to the even choice, 2: t
      {" 3 ", "Top df    ? "},
      {"5abc", "What df ? "},
      {"1", "What experimentwise error rate (decimal, not %)? "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    ProgramRun run;
    run.platform.type("\r");
    run.platform.type(c.answer);
    run.platform.type("\r");
    // The break stands in for the answer to the flow's first question, so row 12 holds that
    // question followed by the break text.
    run.platform.press_break();
    run.run();
    EXPECT_EQ(run.platform.bells, 0);
    EXPECT_EQ(row_trimmed(run.page(), 12), std::string(c.next_prompt) + "*Break*");
  }
}

TEST(MenuTest, AnswerTooLargeStopsWithTheOverflowReport) {
  // 99999 and -32769 lie outside the 16-bit range and 1E999 is beyond even a double. Such answers
  // stop the program, whereas an answer like -1, which fits but is no choice, only rings and is
  // asked again.
  for (std::string_view answer : {"1E999", "99999", "-32769"}) {
    SCOPED_TRACE(answer);
    ProgramRun run;
    run.platform.type("\r");
    run.platform.type(answer);
    run.platform.type("\r");
    run.run();
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(run.platform.bells, 1);
    const Page& page = run.page();
    EXPECT_EQ(row_trimmed(page, 11), "Which option (1-6)? " + std::string(answer));
    EXPECT_EQ(row_trimmed(page, 12), "");
    EXPECT_EQ(row_trimmed(page, 13), stop_report("Overflow", 423));
    EXPECT_EQ(row_trimmed(page, 14), "");
    EXPECT_EQ(row_trimmed(page, 15), "Hit any key to return to system");
  }
}

TEST(MenuTest, MisusedTypeMarkStopsWithTypeMismatch) {
  ProgramRun run;
  // The percent sign marks a number as an integer, which 1.5 is not.
  run.platform.type("\r1.5%\r");
  run.run();
  EXPECT_EQ(run.platform.bells, 1);
  EXPECT_EQ(row_trimmed(run.page(), 13), stop_report("Type mismatch", 423));
}

TEST(OverflowRestartTest, ExponentialOverflowShowsTheMessageAndRestarts) {
  ProgramRun run;
  // F with 5000 and 5000 df is the request these tests use to drive the search into an exponential
  // overflow.
  run.platform.type("\r3\r5000\r5000\r.05\r1\r");
  run.platform.press_break();
  run.run();
  EXPECT_EQ(run.platform.bells, 1);
  const Page& page = run.page();
  const int message = find_row(page, "In line");
  ASSERT_GT(message, 1);
  // The message comes directly below the last progress line, without the empty row that precedes a
  // report.
  EXPECT_TRUE(row_text(page, message - 1).starts_with("EXP  ")) << row_text(page, message - 1);
  EXPECT_EQ(row_trimmed(page, message), "In line 21 EXP(X) would overflow because ABS(X) > 87.336");
  EXPECT_EQ(row_trimmed(page, message + 1), "Press <ENTER> to resume.*Break*");
}

TEST(OverflowRestartTest, TwoOverflowsInARowGiveTwoCompleteRestarts) {
  ProgramRun run;
  run.platform.type("\r");
  // Each round needs its own resume and introduction Enter, because a restart begins again at the
  // title and not at the menu. The second overflow must be caught just like the first, so a
  // restart has to leave the trap working.
  for (int i = 0; i < 2; ++i) {
    run.platform.type("3\r5000\r5000\r.05\r1\r");  // the overflow
    run.platform.type("\r");                     // resume
    run.platform.type("\r");                     // the introduction again
  }
  run.platform.type("6\r");
  run.run();
  EXPECT_TRUE(run.returned);
  EXPECT_EQ(run.platform.bells, 2);
  EXPECT_EQ(run.rt.errors.trap, TrapState::kTrapOff);  // switched off by the end
  EXPECT_EQ(run.rt.errors.error_number, 0);
  // Each restart drew the introduction box again.
  int introductions = 0;
  // A page is recorded at every key wait, so only the change from another page to the introduction
  // counts. The total of 3 is the first start plus two restarts.
  bool at_intro = false;
  for (const Page& shown : run.platform.pages_at_keys) {
    const bool now = find_row(shown, std::string(40, ' ') + std::string(kIntroPrompt)) == 19;
    if (now && !at_intro) ++introductions;
    at_intro = now;
  }
  EXPECT_EQ(introductions, 3);
  EXPECT_EQ(rows(run.page(), 4, 10), kMenuRows);
  EXPECT_EQ(row_trimmed(run.page(), 11), "Which option (1-6)? 6");
}

TEST(OverflowRestartTest, RestartAfterTheResumePauseShowsTheIntroductionAgain) {
  ProgramRun run;
  // The last Enter answers the resume prompt, so the break that follows finds the program at the
  // new introduction.
  run.platform.type("\r3\r5000\r5000\r.05\r1\r\r");
  run.platform.press_break();
  run.run();
  const Page& page = run.page();
  EXPECT_EQ(row_text(page, 1).substr(0, 11), "05 Mar 1991");
  EXPECT_EQ(row_trimmed(page, 4), "         \xC9" + std::string(55, '\xCD') + "\xBB");
  EXPECT_EQ(row_trimmed(page, 19), std::string(40, ' ') + std::string(kIntroPrompt) + "*Break*");
}

TEST(OverflowRestartTest, RestartClosesThePrinterAndResetsTheTuneSettings) {
  ProgramRun run;
  run.platform.type("\r1\r.05\r1\ry\r\r");        // a printed result opens the printer
  run.platform.type("3\r5000\r5000\r.05\r1\r\r");  // the overflow and the resume
  run.platform.press_break();                        // at the introduction again
  run.run();
  EXPECT_EQ(run.platform.device_closes, 2);  // the restart's, and the end's
  // The first request has already played its tune, and the break comes before another can start,
  // so these are the values the restart itself has set.
  EXPECT_EQ(run.rt.music.octave, 4);
  EXPECT_EQ(run.rt.music.default_length, 4);
}

TEST(OverflowRestartTest, ACopyTheSpoolerRefusesAtTheRestartStopsTheProgram) {
  ProgramRun run;
  run.platform.type("\r1\r.05\r1\ry\r\r");        // a printed result, not handed over yet
  run.platform.type("3\r5000\r5000\r.05\r1\r\r");  // the overflow and the resume
  // Armed before the run, the failure hits the first close. That is the restart's, because the
  // printed result leaves the printer open until then.
  run.platform.fail_device_close(PrinterStatus::kIoError);
  run.platform.type("k");                            // the key pause
  run.run();
  EXPECT_FALSE(run.returned);
  const Page& page = run.page();
  EXPECT_GE(find_row(page, stop_report("Device I/O error", kStartUpResetLocation)), 1);
}

}  // namespace
}  // namespace bonferroni
