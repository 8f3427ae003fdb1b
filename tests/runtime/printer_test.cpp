/*
 * Prints to a printer statement and compares the bytes the scripted platform has collected.
 * Printing leaves the port open, and print_item and tab_to measure against the printer's own
 * column, not the console's. A line end also leaves a mark that outlasts its statement and can
 * swallow the next line feed. Tests that need a fresh port or a failing one build their own
 * platform and runtime.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/print.hpp"
#include "runtime/printer.hpp"
#include "runtime/runtime.hpp"
#include "support/raised_error.hpp"
#include "support/runtime_test.hpp"
#include "support/scripted_platform.hpp"

namespace bonferroni {
namespace {

using test_support::ScriptedPlatform;

struct PrinterTest : test_support::TrappedRuntimeTest<> {
  PrintStatement printer{Destination::kPrinter, std::nullopt};
};

TEST_F(PrinterTest, LinesEndWithCarriageReturnAndLineFeed) {
  print_item(rt, printer, std::string_view("abc"), ItemEnd::kEndLine);
  EXPECT_EQ(platform.printer_bytes, "abc\r\n");
  EXPECT_TRUE(rt.printer.printer_open);
}

TEST_F(PrinterTest, ALineFeedInsideALineIsOneByteAndKeepsTheColumn) {
  print_item(rt, printer, std::string_view("result\n"), ItemEnd::kEndLine);
  EXPECT_EQ(platform.printer_bytes, "result\n\r\n");
}

TEST_F(PrinterTest, OnlyTheLineEndsCarriageReturnSwallowsTheNextLineFeed) {
  struct Case {
    std::vector<std::string> statements;  // each ends its statement
    std::string bytes;
  };
  const std::string full(80, 'p');
  const Case cases[] = {
      // A line feed that opens the next statement is not sent again.
      {{"x", "\ny"}, "x\r\ny\r\n"},
      // A carriage return of the text itself, or of the 80-character wrap, is
      // followed by its own line feed and leaves the next one to be sent.
      {{"a\r\nb"}, "a\r\n\nb\r\n"},
      {{full + "\n"}, full + "\r\n\n\r\n"},
  };
  for (const Case& c : cases) {
    // A new platform and runtime for each case, since the line end of one case could otherwise
    // swallow a line feed opening the next.
    ScriptedPlatform local;
    Runtime lrt{local};
    PrintStatement st{Destination::kPrinter, std::nullopt};
    for (const std::string& text : c.statements)
      print_item(lrt, st, std::string_view(text), ItemEnd::kEndLine);
    EXPECT_EQ(local.printer_bytes, c.bytes) << c.statements.front().substr(0, 8);
  }
}

// The printer sends the wrap as soon as the 80th character is out, so the line end comes on top of
// it. The console instead holds the wrap pending and needs only one line end.
TEST_F(PrinterTest, EightyCharactersWrapAndTheLineEndAddsAnEmptyLine) {
  const std::string line(80, 'p');
  print_item(rt, printer, std::string_view(line), ItemEnd::kEndLine);
  EXPECT_EQ(platform.printer_bytes, line + "\r\n\r\n");
}

TEST_F(PrinterTest, TheFitAndTabRulesCountPrinterColumns) {
  // 75 characters leave five columns, too few for the seven of "toolong", so the line is ended
  // first. Later "ab" leaves column 3, and three blanks reach column 6.
  print_item(rt, printer, std::string_view(std::string(75, 'a')), ItemEnd::kContinue);
  print_item(rt, printer, std::string_view("toolong"), ItemEnd::kEndLine);
  EXPECT_EQ(platform.printer_bytes, std::string(75, 'a') + "\r\ntoolong\r\n");
  platform.printer_bytes.clear();
  print_item(rt, printer, std::string_view("ab"), ItemEnd::kContinue);
  tab_to(rt, printer, 6);
  print_item(rt, printer, std::string_view("c"), ItemEnd::kEndLine);
  EXPECT_EQ(platform.printer_bytes, "ab   c\r\n");
}

TEST_F(PrinterTest, FailuresRaiseTheirErrorsAndKeepWhatWasSent) {
  struct Case {
    PrinterStatus status;
    std::int16_t error;
  };
  for (const Case& c : {Case{PrinterStatus::kUnavailable, 68}, Case{PrinterStatus::kNotReady, 24},
                        Case{PrinterStatus::kOutOfPaper, 27}, Case{PrinterStatus::kFault, 25},
                        Case{PrinterStatus::kIoError, 57}}) {
    ScriptedPlatform local;
    Runtime lrt{local};
    // The fixture's trap belongs to its own runtime, so this local one needs its own before
    // raised_by can catch anything.
    test_support::trap_errors_as_exceptions(lrt);
    // Two bytes are accepted before the failure, which is why "ab" remains of "abcd".
    local.fail_printer(c.status, 2);
    PrintStatement st{Destination::kPrinter, std::nullopt};
    EXPECT_EQ(test_support::raised_by([&] {
                print_item(lrt, st, std::string_view("abcd"), ItemEnd::kEndLine);
              }).number,
              c.error);
    EXPECT_EQ(local.printer_bytes, "ab");
  }
}

TEST_F(PrinterTest, ACloseThatCannotHandTheJobOverIsADeviceError) {
  print_item(rt, printer, std::string_view("ab"), ItemEnd::kEndLine);
  // Set after the printing, so that only the close fails. The port still counts as closed
  // afterwards.
  platform.fail_device_close(PrinterStatus::kIoError);
  EXPECT_EQ(test_support::raised_by([&] { printer_close(rt); }).number, kDeviceIoError);
  EXPECT_FALSE(rt.printer.printer_open);
}

TEST_F(PrinterTest, CloseResetsThePort) {
  // Without a line end the column is left behind "ab", so the zero below must come from the close.
  print_item(rt, printer, std::string_view("ab"), ItemEnd::kContinue);
  printer_close(rt);
  EXPECT_FALSE(rt.printer.printer_open);
  EXPECT_EQ(rt.printer.printer_column, 0);
  EXPECT_EQ(platform.device_closes, 1);
}

}  // namespace
}  // namespace bonferroni
