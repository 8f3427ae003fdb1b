/*
 * Checks how a run ends or goes on after an error, the break or the normal end, by driving the
 * runtime against a scripted platform. A test first queues keys, breaks and device failures on the
 * platform, then makes the ending call, which leaves by an exception: ProgramEnded for an end,
 * ResumeRequest or the handler's own throw when a trap is set. What happened is then read from the
 * console page, the platform's counters and the bytes sent to standard output. The location in a
 * report comes from the last begin_step, so that call has to come before the raise.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/errors.hpp"
#include "runtime/runtime.hpp"
#include "support/runtime_test.hpp"
#include "support/scripted_platform.hpp"

namespace bonferroni {
namespace {

using test_support::row_trimmed;
using test_support::ScriptedPlatform;

struct ErrorsTest : test_support::RuntimeTest<> {

  // Runs `body` as the program would, to its end.
  template <typename Body>
  void run(Body body) {
    // A body that returns normally or throws another type fails here, but the failure is not
    // fatal, so the caller's later checks still run.
    EXPECT_THROW(body(), ProgramEnded);
  }
  // Row 2 is where a report lands when the output before it stayed on row 1, since a report starts
  // a new row.
  std::string report_row() { return row_trimmed(rt.console.page(), 2); }
};

TEST_F(ErrorsTest, AnUntrappedErrorStopsWithTheReportAndTheKeyPause) {
  // Leaves the cursor in the middle of row 1. The report then takes row 2, row 3 stays blank and
  // the pause text stands on row 4.
  rt.console.write_text("last output");
  platform.type("k");
  run([&] {
    begin_step(rt, 141);
    raise_error(rt, kOverflowError);
  });
  // The address follows from the location: 141 * 28 + 64 = 4012, which is 0FAC.
  EXPECT_EQ(report_row(), "Overflow in line 141 of module BONFERRO at address 1A2F:0FAC");
  EXPECT_EQ(row_trimmed(rt.console.page(), 3), "");
  EXPECT_EQ(row_trimmed(rt.console.page(), 4), std::string(kHitAnyKeyText));
  EXPECT_EQ(rt.console.cursor_row, 5);
  // The queued key is gone, which shows that the stop really waited for one.
  EXPECT_EQ(platform.keys_left(), 0u);
  EXPECT_EQ(platform.restores, 1);
  EXPECT_EQ(rt.errors.trap, TrapState::kTrapOff);
}

// The line end before the report is written whatever the cursor's column, so a cursor already at
// the start of row 2 leaves that row blank and the report goes to row 3.
TEST_F(ErrorsTest, TheReportStartsANewRowEvenAtTheStartOfAnEmptyOne) {
  rt.console.end_line();  // cursor at row 2, column 1
  platform.type("k");
  run([&] { raise_error(rt, kDeviceUnavailable); });
  EXPECT_EQ(row_trimmed(rt.console.page(), 2), "");
  // No step was begun in this test, so the report names location 0.
  EXPECT_EQ(row_trimmed(rt.console.page(), 3).substr(0, 34), "Device unavailable in line 0 of mo");
}

TEST_F(ErrorsTest, MessageTable) {
  EXPECT_EQ(error_message(6), "Overflow");
  EXPECT_EQ(error_message(62), "Input past end of file");
  EXPECT_EQ(error_message(76), "Path not found");
  // Numbers without a message share one fallback text, the break's number among them. The int{}
  // gives the braced list a single element type, which a range-for over it needs.
  for (int unknown : {0, 1, 8, 12, 77, 255, int{kBreakError}}) {
    EXPECT_EQ(error_message(static_cast<std::int16_t>(unknown)), "Unprintable error") << unknown;
  }
}

// The code segment, then 0x40 plus 0x1C bytes a location, kept to 16 bits.
TEST_F(ErrorsTest, CodeAddressOfALocation) {
  // For location 21 the offset is 21 * 28 + 64 = 652, or 028C. For 2340 the sum is 65584, which
  // wraps past 65536 to 48, or 0030.
  const struct {
    std::uint16_t location;
    const char* address;
  } cases[] = {{0, "1A2F:0040"},   {21, "1A2F:028C"},  {90, "1A2F:0A18"},
               {423, "1A2F:2E84"}, {428, "1A2F:2F10"}, {2340, "1A2F:0030"}};
  for (const auto& c : cases) {
    EXPECT_EQ(code_address_text(c.location), c.address) << c.location;
  }
}

TEST_F(ErrorsTest, TheTrapCallsTheHandlerWithNumberAndLocation) {
  std::int16_t number = 0;
  std::uint32_t location = 0;
  // A type of the test's own, so catching it proves that the exception came from this handler and
  // not from an end of the program.
  struct Left {};
  trap_on(rt, [&] {
    number = rt.errors.error_number;
    location = rt.errors.trapped_location;
    EXPECT_EQ(rt.errors.trap, TrapState::kTrapHandling);
    throw Left{};
  });
  begin_step(rt, 21);
  EXPECT_THROW(raise_error(rt, kOverflowError), Left);
  EXPECT_EQ(number, kOverflowError);
  EXPECT_EQ(location, 21u);
}

TEST_F(ErrorsTest, ResumeClearsTheErrorAndReArmsTheTrap) {
  bool resumed = false;
  // The handler is left by a ResumeRequest exception that carries the place to go on from. The
  // catch below runs that place after the handler's frames are unwound, and `resumed` is set only
  // when the place itself runs.
  trap_on(rt, [&] { resume_at(rt, [&] { resumed = true; }); });
  try {
    begin_step(rt, 21);
    raise_error(rt, kOverflowError);
  } catch (const ResumeRequest& request) {
    request.place();
  }
  EXPECT_TRUE(resumed);
  EXPECT_EQ(rt.errors.error_number, 0);
  EXPECT_EQ(rt.errors.trap, TrapState::kTrapOn);
}

TEST_F(ErrorsTest, ResumeOutsideTheHandlerIsAnError) {
  platform.type("k");
  // No error is being handled, so the resume raises an error of its own, and with no trap set that
  // one stops the program with a report.
  run([&] { resume_at(rt, [] {}); });
  EXPECT_EQ(report_row().substr(0, 20), "RESUME without error");
}

// Switching the trap off while an error is being handled ends the program with that error's
// report. Number and location are the ones kept from the raise, so the handler's later begin_step
// must not show up in it.
TEST_F(ErrorsTest, TrapOffInsideTheHandlerReportsTheFirstError) {
  platform.type("k");
  trap_on(rt, [&] {
    begin_step(rt, 999);  // the handler's own step
    trap_off(rt);
  });
  run([&] {
    begin_step(rt, 433);
    raise_error(rt, kDeviceTimeout);
  });
  // Location 433 gives 433 * 28 + 64 = 12188, or 2F9C; had the handler's step 999 been used, both
  // the line and the address would differ.
  EXPECT_EQ(report_row(), "Device timeout in line 433 of module BONFERRO at address 1A2F:2F9C");
}

// The handler is not entered again for an error raised inside it. The report carries the second
// error's number and location, 451, and not the first one's 21, and a single key answers the
// single pause.
TEST_F(ErrorsTest, ASecondErrorInTheHandlerStopsWithItsOwnReport) {
  platform.type("k");
  trap_on(rt, [&] {
    begin_step(rt, 451);
    raise_error(rt, kDivisionByZero);
  });
  run([&] {
    begin_step(rt, 21);
    raise_error(rt, kOverflowError);
  });
  EXPECT_EQ(report_row().substr(0, 30), "Division by zero in line 451 o");
}

TEST_F(ErrorsTest, SystemFailuresAreNeverTrapped) {
  bool handled = false;
  trap_on(rt, [&] { handled = true; });
  platform.type("k");
  // An error with this number goes past the handler although the trap is on, and having no message
  // it is reported with the fallback text.
  run([&] { raise_error(rt, 300); });
  EXPECT_FALSE(handled);
  EXPECT_EQ(report_row().substr(0, 17), "Unprintable error");
}

TEST_F(ErrorsTest, TheNormalEndPrintsNothingAndDoesNotWait) {
  rt.console.write_text("menu");
  platform.type("k");
  run([&] { end_program(rt); });
  EXPECT_EQ(row_trimmed(rt.console.page(), 1), "menu");
  EXPECT_EQ(row_trimmed(rt.console.page(), 2), "");
  // The key typed above is still queued, so no pause took it.
  EXPECT_EQ(platform.keys_left(), 1u);
  EXPECT_EQ(platform.bells, 0);
  EXPECT_EQ(platform.restores, 1);
}

TEST_F(ErrorsTest, TheBreakShowsItsTextAtTheCursorThenThePause) {
  rt.console.write_text("Which option (1-6)? ");
  // The break is armed for the single check that statement_check makes below.
  platform.break_after_checks(1);
  platform.type("k");
  run([&] { statement_check(rt); });
  // Unlike an error report, the break text goes on from the cursor on the same row, and the pause
  // text follows on the next row with no blank one between.
  EXPECT_EQ(row_trimmed(rt.console.page(), 1), "Which option (1-6)? *Break*");
  EXPECT_EQ(row_trimmed(rt.console.page(), 2), std::string(kHitAnyKeyText));
}

// While a notice stands in the page's place, a key pause would wait for a
// page nobody can see: the break ends the program at once, and its text is
// kept for standard error instead of the page.
TEST_F(ErrorsTest, TheBreakWhileThePageIsHiddenEndsAtOnceWithItsTextForStandardError) {
  rt.console.write_text("Which option (1-6)? ");
  platform.hidden = true;
  platform.break_after_checks(1);
  platform.type("k");
  // Stays at -1 unless an end is caught, so the status check also shows that the call did not
  // simply return.
  int status = -1;
  try {
    statement_check(rt);
  } catch (const ProgramEnded& ended) {
    status = ended.status;
  }
  EXPECT_EQ(status, kBreakStatus);
  EXPECT_EQ(platform.told, std::vector<std::string>{std::string(kBreakText)});
  EXPECT_EQ(row_trimmed(rt.console.page(), 1), "Which option (1-6)?");
  EXPECT_EQ(row_trimmed(rt.console.page(), 2), "");
  EXPECT_EQ(platform.keys_left(), 1u);  // no key pause took it
  EXPECT_EQ(platform.restores, 1);
  EXPECT_EQ(platform.device_closes, 1);
}

// Standard output sent elsewhere gets the break text as always; an error stop
// keeps its key pause, which the page's return ends.
TEST_F(ErrorsTest, WhileThePageIsHiddenOnlyTheBreakOnTheConsoleChangesItsWay) {
  platform.hidden = true;
  platform.stdout_console = false;
  platform.break_after_checks(1);
  run([&] { statement_check(rt); });
  EXPECT_EQ(platform.stdout_bytes, kBreakText);
  EXPECT_TRUE(platform.told.empty());

  // The first runtime has already ended, so the error stop gets a pair of its own. Its standard
  // output is still the console, so the report and the pause go to the page.
  ScriptedPlatform hidden;
  hidden.hidden = true;
  Runtime stopped{hidden};
  hidden.type("k");
  EXPECT_THROW(raise_error(stopped, kOverflowError), ProgramEnded);
  EXPECT_EQ(row_trimmed(stopped.console.page(), 4), std::string(kHitAnyKeyText));
  EXPECT_EQ(hidden.keys_left(), 0u);
  EXPECT_TRUE(hidden.told.empty());
}

TEST_F(ErrorsTest, RedirectedOutputGetsTheReportAndNoPause) {
  platform.stdout_console = false;
  platform.type("k");
  run([&] {
    begin_step(rt, 423);
    raise_error(rt, kOverflowError);
  });
  // A redirected report keeps a line end before and after it; the pause text is left out and the
  // key stays queued.
  EXPECT_EQ(platform.stdout_bytes,
            "\nOverflow in line 423 of module BONFERRO at address 1A2F:2E84\n");
  EXPECT_EQ(platform.keys_left(), 1u);
}

TEST_F(ErrorsTest, RedirectedOutputGetsTheBreakTextAloneAndNoPause) {
  platform.stdout_console = false;
  // Console text goes to the page and not into the redirected bytes, so the comparison below sees
  // the break text alone.
  rt.console.write_text("prompt? ");
  platform.break_after_checks(1);
  platform.type("k");
  run([&] { statement_check(rt); });
  // The line ends after it belong to the key pause, which a file does not get.
  EXPECT_EQ(platform.stdout_bytes, kBreakText);
  EXPECT_EQ(row_trimmed(rt.console.page(), 1), "prompt?");
  EXPECT_EQ(platform.restores, 1);
}

TEST_F(ErrorsTest, ACopyTheSpoolerRefusesAtTheEndIsReported) {
  platform.printer_write('x');
  // The refusal comes when the end closes the device. It turns the normal end into an error stop
  // at the current step, 423.
  platform.fail_device_close(PrinterStatus::kIoError);
  platform.type("k");
  run([&] {
    begin_step(rt, 423);
    end_program(rt);
  });
  EXPECT_EQ(report_row(), "Device I/O error in line 423 of module BONFERRO at address 1A2F:2E84");
  EXPECT_EQ(row_trimmed(rt.console.page(), 4), std::string(kHitAnyKeyText));
  // The first close is the refused one; the error stop that follows closes the device again.
  EXPECT_EQ(platform.device_closes, 2);
}

// The process exits with the status each end carries: a shell or a launcher
// must not take a failure or an interrupt for success.
TEST(ExitStatusTest, EachEndCarriesItsStatus) {
  const struct {
    const char* name;
    std::function<void(Runtime&, ScriptedPlatform&)> end;
    int status;
  } cases[] = {
      {"the normal end", [](Runtime& rt, ScriptedPlatform&) { end_program(rt); }, kNormalEndStatus},
      {"an error stop",
       [](Runtime& rt, ScriptedPlatform&) {
         begin_step(rt, 141);
         raise_error(rt, kOverflowError);
       },
       kErrorStopStatus},
      {"an error stop with output redirected",
       [](Runtime& rt, ScriptedPlatform& platform) {
         platform.stdout_console = false;
         raise_error(rt, kDeviceUnavailable);
       },
       kErrorStopStatus},
      {"a copy refused at the normal end",
       [](Runtime& rt, ScriptedPlatform& platform) {
         platform.printer_write('x');
         platform.fail_device_close(PrinterStatus::kIoError);
         end_program(rt);
       },
       kErrorStopStatus},
      {"the break",
       [](Runtime& rt, ScriptedPlatform& platform) {
         platform.break_after_checks(1);
         statement_check(rt);
       },
       kBreakStatus},
      {"the break answered by another break at the key pause",
       [](Runtime& rt, ScriptedPlatform& platform) {
         platform.press_break();
         platform.break_after_checks(1);
         statement_check(rt);
       },
       kBreakStatus},
      {"a break at the key pause of an error stop",
       [](Runtime& rt, ScriptedPlatform& platform) {
         platform.press_break();
         raise_error(rt, kOverflowError);
       },
       kErrorStopStatus},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new platform and runtime, since the case before has run its own to the end
    // and may have redirected its output or failed its printer.
    ScriptedPlatform platform;
    Runtime rt{platform};
    platform.type("k");
    int status = -1;
    try {
      c.end(rt, platform);
    } catch (const ProgramEnded& ended) {
      status = ended.status;
    }
    EXPECT_EQ(status, c.status);
  }
}

TEST_F(ErrorsTest, TheEndClosesThePrinterAndSwitchesTheSpeakerOff) {
  // Leaves a tone sounding, so that the end has something to switch off; a last tone of 0 hertz is
  // the silence.
  platform.speaker_on(440);
  run([&] { end_program(rt); });
  EXPECT_EQ(platform.device_closes, 1);
  // Fatal on purpose: back() on an empty vector is undefined.
  ASSERT_FALSE(platform.tones.empty());
  EXPECT_EQ(platform.tones.back().hertz, 0);
}

}  // namespace
}  // namespace bonferroni
