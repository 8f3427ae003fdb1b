/*
 * Checks how a printer's name is read and which of two names counts. read_printer_destination
 * returns a variant: a kind with its path or queue name, or a complaint as text. choose_printer
 * picks the option or the variable, and puts the program's name and the source in front of a
 * complaint. The fixture supplies real files, because the file: and device forms are judged by
 * what stands at the path.
 */
#include "linux/printer_destination.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <variant>

#include "support/temp_folder.hpp"

namespace bonferroni {
namespace {

namespace fs = std::filesystem;
using Kind = PrinterDestination::Kind;

struct PrinterDestinationTest : ::testing::Test {
  test_support::TempFolder folder{"printer-destination"};
  const fs::path dir = folder.path();
  // Makes a regular file to append to, and a named pipe that exists but is neither a regular file
  // nor a device. A failed assertion here keeps the test's body from running without them.
  void SetUp() override {
    std::ofstream(dir / "copies.prn") << "";
    ASSERT_EQ(::mkfifo((dir / "queue").c_str(), 0600), 0);
  }
};

TEST_F(PrinterDestinationTest, EachFormNamesItsKindOfPrinter) {
  const std::string d = dir.string();
  // Text after the lp: prefix is kept unchanged, slash and @ included. A device or file need not
  // exist yet, but a file's folder must, as the refusals below show.
  const struct {
    std::string text;
    PrinterDestination destination;
  } cases[] = {
      {"/dev/usb/lp9", {Kind::kDevice, "/dev/usb/lp9"}},  // not there yet: the printer may be off
      {"/dev/null", {Kind::kDevice, "/dev/null"}},
      {"lp:office", {Kind::kQueue, "office"}},
      {"lp:office/2nd@host", {Kind::kQueue, "office/2nd@host"}},
      {"file:" + d + "/copies.prn", {Kind::kFile, d + "/copies.prn"}},
      {"file:" + d + "/new.prn", {Kind::kFile, d + "/new.prn"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto read = read_printer_destination(c.text);
    ASSERT_TRUE(std::holds_alternative<PrinterDestination>(read)) << std::get<std::string>(read);
    EXPECT_EQ(std::get<PrinterDestination>(read), c.destination);
  }
}

TEST_F(PrinterDestinationTest, ARelativeFileIsTakenFromTheCurrentFolder) {
  const fs::path started_in = fs::current_path();
  fs::current_path(dir);
  const auto read = read_printer_destination("file:copies.prn");
  // The current folder belongs to the whole process, so it is put back before the assertions,
  // which can leave the test early.
  fs::current_path(started_in);
  ASSERT_TRUE(std::holds_alternative<PrinterDestination>(read));
  EXPECT_EQ(std::get<PrinterDestination>(read), (PrinterDestination{Kind::kFile, (dir / "copies.prn").string()}));
}

TEST_F(PrinterDestinationTest, WhatIsNotAPrinterIsRefusedWithItsReason) {
  const std::string d = dir.string();
  const std::string kNotAPrinter = "not a printer: give a device such as /dev/usb/lp0, lp:QUEUE or file:PATH";
  const std::string kNoQueue = "lp: needs a queue name (no blanks, not starting with -)";
  // A leading slash makes a text a device path, so "dev/usb/lp0" is no printer at all, while an
  // existing path that is not a device gets the hint to use file:. The prefixes are
  // case-sensitive, so LP: is not lp:.
  const struct {
    std::string text;
    std::string complaint;
  } cases[] = {
      {"usb", kNotAPrinter},
      {"dev/usb/lp0", kNotAPrinter},
      {"LP:office", kNotAPrinter},
      {"lp:", kNoQueue},
      {"lp:-o", kNoQueue},
      {"lp:two words", kNoQueue},
      {"file:", "file: names no file"},
      {"file:" + d, d + " is a folder"},
      // Nobody may be reading these: the page would wait on them for ever.
      {"file:" + d + "/queue", d + "/queue is not a regular file"},
      {"file:/dev/null", "/dev/null is not a regular file"},
      {"file:" + d + "/missing/copies.prn", "the folder " + d + "/missing does not exist"},
      {d + "/copies.prn", d + "/copies.prn is not a device (file:" + d + "/copies.prn appends to a file)"},
      {d, d + " is not a device (file:" + d + " appends to a file)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto read = read_printer_destination(c.text);
    ASSERT_TRUE(std::holds_alternative<std::string>(read));
    EXPECT_EQ(std::get<std::string>(read), c.complaint);
  }
}

TEST(ChoosePrinter, TheOptionOutranksTheVariableWhichOutranksTheStandardPrinter) {
  // {} is the default destination, which the check after the loop pins to the standard printer at
  // /dev/lp0. An empty variable counts as unset.
  const struct {
    std::optional<std::string> option;
    const char* variable;
    PrinterDestination destination;
  } cases[] = {
      {std::nullopt, nullptr, {}},
      {std::nullopt, "", {}},
      {std::nullopt, "lp:office", {Kind::kQueue, "office"}},
      {"lp:desk", "lp:office", {Kind::kQueue, "desk"}},
      {"lp:desk", "nonsense", {Kind::kQueue, "desk"}},  // the variable is not even read
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option.value_or("(no option)"));
    const auto chosen = choose_printer(c.option, c.variable);
    ASSERT_TRUE(std::holds_alternative<PrinterDestination>(chosen)) << std::get<std::string>(chosen);
    EXPECT_EQ(std::get<PrinterDestination>(chosen), c.destination);
  }
  EXPECT_EQ(PrinterDestination{}, (PrinterDestination{Kind::kStandard, "/dev/lp0"}));
}

TEST(ChoosePrinter, ARefusalIsOneLineNamingWhereTheDestinationCameFrom) {
  // An empty option is refused even beside a usable variable. The doubled colon in "lp::" is the
  // text's own followed by the separator. In the last row ESC becomes ? and the newline a space,
  // so the message stays one line and sends the terminal no escape sequence.
  const struct {
    std::optional<std::string> option;
    const char* variable;
    std::string line;
  } cases[] = {
      {"usb", nullptr,
       "bonferroni: --printer usb: not a printer: give a device such as /dev/usb/lp0, lp:QUEUE or file:PATH"},
      {std::nullopt, "lp:", "bonferroni: BONFERRONI_PRINTER lp:: lp: needs a queue name (no blanks, not starting with -)"},
      {"", "lp:office",
       "bonferroni: --printer needs a destination: a device such as /dev/usb/lp0, lp:QUEUE or file:PATH"},
      {"\x1b[2J\nx", nullptr,
       "bonferroni: --printer ?[2J x: not a printer: give a device such as /dev/usb/lp0, lp:QUEUE or file:PATH"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const auto chosen = choose_printer(c.option, c.variable);
    ASSERT_TRUE(std::holds_alternative<std::string>(chosen));
    EXPECT_EQ(std::get<std::string>(chosen), c.line);
  }
}

}  // namespace
}  // namespace bonferroni
