/*
 * Runs the whole program on scripted keys, from the introduction through menu, dialogs, search and
 * tune to the report, and checks what reached the screen, the printer and the speaker. Each test
 * queues its complete script, then calls run once and inspects the pages, bytes, tones and bells
 * recorded on the way. One table of statistics serves both the single runs and a session that goes
 * through them all. The remaining tests cover unusual counts and the ways a run can stop early:
 * overflow, a break and a failing printer.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/errors.hpp"
#include "runtime/tune.hpp"
#include "support/program_run.hpp"

namespace bonferroni {
namespace {

using test_support::find_row;
using test_support::ProgramRun;
using test_support::row_text;
using test_support::row_trimmed;
using test_support::rows;

// Marks the end of a report on the screen: the tests use it to pick the page and to find the
// report's last row.
constexpr std::string_view kPrintoutQuestion = "Do you want a printout of this result (Y/N) ?";

// From the empty row below the last progress line to the printout question.
std::vector<std::string> report_rows(const Page& page) {
  // The page must show the question, since the search for the report starts there and climbs until
  // the row above is a progress line. Without a progress line it would end at row 1.
  const int question = find_row(page, kPrintoutQuestion);
  int first = question - 1;
  while (first > 1 && !row_text(page, first - 1).starts_with("EXP ")) --first;
  return rows(page, first, question);
}

// Screen and printer text are held apart because their wording differs: the t report shows
// 0.010000 and STUDENT'S on screen but .010000 and Student's on paper. Neither can be derived from
// the other.
struct EndToEndCase {
  std::string_view name;
  std::string_view answers;  // menu choice and dialog answers
  std::vector<std::string> screen;
  std::string printer;
};

// Test listings name a case by its statistic.
void PrintTo(const EndToEndCase& c, std::ostream* out) { *out << c.name; }

const EndToEndCase kEndToEndCases[] = {
    {"Z",
     "1\r.05\r1\r",
     {"", "For probability 0.050000, critical value of Z =  1.9600  (0.1959963D+01)", "",
      std::string(kPrintoutQuestion)},
     "For probability 0.050000, critical value of Z =  1.9600  (0.1959963D+01)\n\r\n"},
    {"StudentT",
     "2\r10\r.05\r5\r",
     {"", "E/w alpha .050 divided among  5 comparisons = p/c alpha .010000",
      "For probability 0.010000, critical value of STUDENT'S t with df  10",
      "   =     3.1693  (0.3169270D+01)", "", std::string(kPrintoutQuestion)},
     "E/w alpha .050 divided among  5 comparisons = p/c alpha .010000\r\n"
     "For probability .010000, critical value of Student's t with df  10\r\n"
     "   =     3.1693  (0.3169270D+01)\n\r\n"},
    {"F",
     "3\r3\r12\r.05\r1\r",
     {"", "For probability 0.050000, the critical value of F(  3,  12)",
      "   =    3.4903  (0.3490294D+01)", "", std::string(kPrintoutQuestion)},
     "For probability 0.050000, critical value of F(  3,  12)\r\n"
     "   =    3.4903  (0.3490294D+01)\n\r\n"},
    {"PearsonR",
     "4\r20\r.05\r10\r",
     {"", "E/w alpha .050 divided among 10 comparisons = p/c alpha .005000",
      "For probability 0.005000, critical value of PEARSON'S r with df  20",
      "   =  0.5763  (0.5762677D+00)", "", std::string(kPrintoutQuestion)},
     "E/w alpha .050 divided among 10 comparisons = p/c alpha .005000\r\n"
     "For probability 0.005000, critical value of PEARSON's r with df  20\r\n"
     "   =  0.5763  (0.5762677D+00)\n\r\n"},
    {"ChiSquared",
     "5\r10\r.05\r5\r",
     {"", "E/w alpha .050 divided among  5 comparisons = p/c alpha .010000",
      "For probability 0.010000, the critical value of CHISQ with df  10",
      "   =   23.2094  (0.2320939D+02)", "", std::string(kPrintoutQuestion)},
     "E/w alpha .050 divided among  5 comparisons = p/c alpha .010000\r\n"
     "For probability 0.010000, critical value CHISQ with df  10\r\n"
     "   =   23.2094  (0.2320939D+02)\n\r\n"},
};

// Each table entry becomes a test of its own, so a failure in one statistic does not hide the
// others.
class EndToEndTest : public ::testing::TestWithParam<EndToEndCase> {};

TEST_P(EndToEndTest, ReportOnScreenAndPrinterThenBackToTheMenu) {
  const EndToEndCase& c = GetParam();
  ProgramRun run;
  // The first Enter leaves the introduction. After the answers, y and Enter ask for the printout,
  // the next Enter answers the printer prompt, and 6 ends the program at the menu.
  run.platform.type("\r");
  run.platform.type(c.answers);
  run.platform.type("y\r\r6\r");
  run.run();
  EXPECT_TRUE(run.returned);
  EXPECT_EQ(run.platform.bells, 0);
  EXPECT_EQ(report_rows(run.page_when(kPrintoutQuestion)), c.screen);
  EXPECT_EQ(run.platform.printer_bytes, c.printer);
  // The tune played once, before the report.
  EXPECT_EQ(run.platform.tones.front().hertz, sounded_frequency(784));
  // The menu is back, and the introduction is not.
  EXPECT_EQ(row_trimmed(run.page(), 4), "         1.  Z (standard normal deviate) critical values.");
  EXPECT_EQ(row_trimmed(run.page(), 11), "Which option (1-6)? 6");
  // The end of the program closes the printer.
  EXPECT_EQ(run.platform.device_closes, 1);
}

INSTANTIATE_TEST_SUITE_P(EachStatistic, EndToEndTest, ::testing::ValuesIn(kEndToEndCases),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

// One run through every statistic in turn: nothing one flow leaves behind
// (plan, df, tune settings, printer state) may change the next one's report.
TEST(OptionFlowTest, OneSessionThroughEveryStatisticPrintsEachReportInTurn) {
  // The expected printer text is built up in the same loop that queues the keys, so the bytes must
  // be the five reports back to back with nothing between them.
  ProgramRun run;
  run.platform.type("\r");
  std::string printer;
  for (const EndToEndCase& c : kEndToEndCases) {
    run.platform.type(c.answers);
    run.platform.type("y\r\r");
    printer += c.printer;
  }
  run.platform.type("6\r");
  run.run();
  EXPECT_TRUE(run.returned);
  EXPECT_EQ(run.platform.bells, 0);
  EXPECT_EQ(run.platform.keys_left(), 0u);
  EXPECT_EQ(run.platform.printer_bytes, printer);
  // A single close for five printouts: the printer stays open from one report to the next until
  // the program ends.
  EXPECT_EQ(run.platform.device_closes, 1);

  std::vector<std::vector<std::string>> screens;
  // The question stays on the page for several key waits, so a report is taken only when the
  // question first appears. That page comes before the answer is echoed, and so ends with the bare
  // question as the table expects. The printer prompt then blanks the question, which readies the
  // flag for the next report.
  bool at_question = false;
  for (const Page& shown : run.platform.pages_at_keys) {
    const bool now = find_row(shown, kPrintoutQuestion) != 0;
    if (now && !at_question) screens.push_back(report_rows(shown));
    at_question = now;
  }
  ASSERT_EQ(screens.size(), std::size(kEndToEndCases));
  for (std::size_t i = 0; i < screens.size(); ++i) {
    EXPECT_EQ(screens[i], kEndToEndCases[i].screen) << kEndToEndCases[i].name;
  }

  // Every tune sounds the same as the first.
  const std::size_t per_tune = run.platform.tones.size() / screens.size();
  // The division drops a remainder, so this check is what proves that the tones split evenly among
  // the reports before they are compared tune by tune.
  ASSERT_EQ(run.platform.tones.size(), per_tune * screens.size());
  for (std::size_t i = per_tune; i < run.platform.tones.size(); ++i) {
    EXPECT_EQ(run.platform.tones[i].hertz, run.platform.tones[i % per_tune].hertz) << i;
  }
  EXPECT_EQ(row_trimmed(run.page(), 4), "         1.  Z (standard normal deviate) critical values.");
  EXPECT_EQ(row_trimmed(run.page(), 11), "Which option (1-6)? 6");
}

TEST(OptionFlowTest, NoPrintoutSendsNothingToThePrinter) {
  ProgramRun run;
  // After n there is no printer prompt, so the next key, 6, already goes to the menu.
  run.platform.type("\r2\r10\r.05\r5\rn\r6\r");
  run.run();
  EXPECT_TRUE(run.returned);
  EXPECT_EQ(run.platform.printer_bytes, "");
}

TEST(OptionFlowTest, DialogsComeInOrderBelowTheMenu) {
  ProgramRun run;
  run.platform.type("\r3\r3\r12\r.05\r1\rn\r6\r");
  run.run();
  const Page& dialogs = run.page_when("How many comparisons");
  // The menu's own prompt is on row 11, and each question of the F flow takes the row below the
  // last: both df first, then the rate, then the count.
  EXPECT_EQ(rows(dialogs, 11, 15),
            (std::vector<std::string>{"Which option (1-6)? 3", "Top df    ? 3", "Bottom df ? 12",
                                      "What experimentwise error rate (decimal, not %)? .05",
                                      "How many comparisons do you want to make in this experiment?"}));
}

TEST(OptionFlowTest, FractionalCountDividesByTheCountAsTyped) {
  ProgramRun run;
  run.platform.type("\r1\r.05\r1.4\rn\r6\r");
  run.run();
  const std::vector<std::string> report = report_rows(run.page_when(kPrintoutQuestion));
  // 1.4 is shown as 1, which drops the rate-split line and leaves four rows: empty, result, empty,
  // question. The rate is still 0.05 / 1.4 = 0.035714.
  ASSERT_EQ(report.size(), 4u) << "no rate-split line";
  EXPECT_TRUE(report[1].starts_with("For probability 0.035714, critical value of Z =")) << report[1];
}

TEST(OptionFlowTest, MillionComparisonsAreAnsweredWithAWideCount) {
  ProgramRun run;
  run.platform.type("\r1\r.05\r1000000\rn\r6\r");
  run.run();
  EXPECT_TRUE(run.returned);
  const std::vector<std::string> report = report_rows(run.page_when(kPrintoutQuestion));
  ASSERT_GE(report.size(), 2u);
  // The count has three columns, as in "among  5" and "among 10". A wider number is printed in
  // full behind a percent sign. The rate, 0.00000005, shows as zeros at six decimals.
  EXPECT_EQ(report[1], "E/w alpha .050 divided among%1000000 comparisons = p/c alpha .000000");
}

TEST(OptionFlowTest, CountBeyondThirtyTwoBitsStopsWithOverflowAt141) {
  ProgramRun run;
  // 3E9 is above 2147483647, so rounding the count fails instead of the question being asked
  // again.
  run.platform.type("\r1\r.05\r3E9\r");
  run.run();
  EXPECT_FALSE(run.returned);
  EXPECT_EQ(run.platform.bells, 1);
  EXPECT_NE(find_row(run.page(), "Overflow in line 141 of module BONFERRO at address 1A2F:0FAC"), 0);
}

TEST(OptionFlowTest, DfTooLargeToRoundStopsAtTheStatisticsDfStep) {
  struct Case {
    std::string_view answers;
    int location;
  };
  // 32767.5 ties to the even 32768, one past the 16-bit range. -40000 shows that the range check
  // comes before the test for a df of zero or less, which would only ask again.
  for (const Case& c : {Case{"2\r32767.5\r", 430}, Case{"4\r-40000\r", 441},
                        Case{"5\r1E6\r", 446}}) {
    SCOPED_TRACE(c.location);
    ProgramRun run;
    run.platform.type("\r");
    run.platform.type(c.answers);
    run.run();
    EXPECT_EQ(run.platform.bells, 1);
    EXPECT_NE(find_row(run.page(), "Overflow in line " + std::to_string(c.location) + " of module"),
              0);
  }
}

TEST(OptionFlowTest, BreakDuringTheTuneStopsBeforeTheReport) {
  ProgramRun run;
  run.platform.type("\r1\r.05\r5\r");
  // The break is queued behind the last answer, so no dialog consumes it and it takes effect once
  // the search is done and the tune is playing.
  run.platform.press_break();
  run.run();
  EXPECT_FALSE(run.returned);
  const Page& page = run.page();
  const int stop = find_row(page, "*Break*");
  ASSERT_GT(stop, 2);
  EXPECT_EQ(row_trimmed(page, stop - 1), "");
  EXPECT_TRUE(row_text(page, stop - 2).starts_with("EXP "));
  EXPECT_EQ(row_trimmed(page, stop + 1), "Hit any key to return to system");
  EXPECT_EQ(find_row(page, "E/w alpha"), 0);
  ASSERT_FALSE(run.platform.tones.empty());
  // The last tone recorded is zero hertz, so the stop leaves no note sounding.
  EXPECT_EQ(run.platform.tones.back().hertz, 0);
}

// failing_byte is the number of bytes the printer takes before it fails, so it is also the
// expected length of the printed output.
struct PrinterFailureCase {
  std::string_view answers;
  PrinterStatus status;
  std::size_t failing_byte;
  std::string_view message;
  int location;
  std::string_view address;
};

TEST(OptionFlowTest, PrinterFailureStopsAtThePrintingStep) {
  // A count of 5 prints the rate-split line first, so a failure at byte 0 is reported at 151. With
  // a count of 1 the first output is the result line, whose location depends on the statistic. The
  // 65 bytes are the 63 characters of the split line plus carriage return and line feed.
  const PrinterFailureCase cases[] = {
      {"1\r.05\r5\r", PrinterStatus::kUnavailable, 0, "Device unavailable", 151, "1A2F:10C4"},
      {"1\r.05\r1\r", PrinterStatus::kNotReady, 0, "Device timeout", 428, "1A2F:2F10"},
      // The rate-split line and its line end go out; the result line fails.
      {"1\r.05\r5\r", PrinterStatus::kOutOfPaper, 65, "Out of paper", 428, "1A2F:2F10"},
      {"2\r10\r.05\r1\r", PrinterStatus::kFault, 0, "Device fault", 433, "1A2F:2F9C"},
      {"3\r3\r12\r.05\r1\r", PrinterStatus::kIoError, 0, "Device I/O error", 439, "1A2F:3044"},
      {"4\r20\r.05\r1\r", PrinterStatus::kUnavailable, 0, "Device unavailable", 444, "1A2F:30D0"},
      {"5\r1\r.05\r1\r", PrinterStatus::kNotReady, 0, "Device timeout", 449, "1A2F:315C"},
  };
  for (const PrinterFailureCase& c : cases) {
    SCOPED_TRACE(c.location);
    ProgramRun run;
    run.platform.fail_printer(c.status, c.failing_byte);
    run.platform.type("\r");
    run.platform.type(c.answers);
    run.platform.type("y\r\r");
    run.run();
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(run.platform.bells, 1);
    EXPECT_EQ(run.platform.printer_bytes.size(), c.failing_byte);
    const Page& page = run.page();
    const int report = find_row(page, std::string(c.message) + " in line ");
    ASSERT_NE(report, 0);
    EXPECT_EQ(row_trimmed(page, report),
              std::string(c.message) + " in line " + std::to_string(c.location) +
                  " of module BONFERRO at address " + std::string(c.address));
    EXPECT_EQ(row_trimmed(page, report + 1), "");
    EXPECT_EQ(row_trimmed(page, report + 2), "Hit any key to return to system");
  }
}

}  // namespace
}  // namespace bonferroni
