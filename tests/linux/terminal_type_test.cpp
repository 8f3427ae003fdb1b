/*
 * Checks how a terminal is judged able to address the cursor, from the bytes of a compiled
 * terminfo entry up to the platform's refusal to start. Entries are built in memory, then parsed
 * directly or written to a temporary folder tree for the lookup to search. Tests that change the
 * environment or the standard descriptors do so in a child process, which reports through its exit
 * status.
 */
#include "linux/terminal_type.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "linux/linux_platform.hpp"
#include "support/child_process.hpp"
#include "support/temp_folder.hpp"

namespace bonferroni {
namespace {

// A compiled terminfo entry with `strings` string capabilities, the
// cursor address among them when `cup` is set.
std::string entry(bool extended, std::size_t strings, bool cup, std::string_view names = "test|a test") {
  // The layout is a 12-byte header of six little-endian shorts, then names, booleans, a pad to an
  // even offset, numbers, string offsets and the string table. The default names give 12 + 12 + 3
  // = 27 bytes, so a pad byte moves the numbers to offset 28; "ab|c" gives 12 + 5 + 3 = 20 and
  // needs none.
  std::string bytes;
  const auto put_short = [&](unsigned value) {
    bytes.push_back(static_cast<char>(value & 0xFF));
    bytes.push_back(static_cast<char>((value >> 8) & 0xFF));
  };
  const std::size_t booleans = 3;  // with the name, an odd count: a pad byte follows
  const std::size_t numbers = 2;
  const std::string cup_text = "\x1b[%i%p1%d;%p2%dH";
  // The magic number sets the width of the numbers: 16 bits for 0432, 32 bits for 01036, which is
  // why the extended form adds a zero upper half to each number below.
  put_short(extended ? 01036 : 0432);
  put_short(static_cast<unsigned>(names.size() + 1));
  put_short(booleans);
  put_short(numbers);
  put_short(static_cast<unsigned>(strings));
  put_short(static_cast<unsigned>(cup_text.size() + 1));
  bytes.append(names);
  bytes.push_back('\0');
  bytes.append(booleans, '\1');
  if (bytes.size() % 2) bytes.push_back('\0');
  for (std::size_t i = 0; i < numbers; ++i) {
    put_short(80);
    if (extended) put_short(0);
  }
  // Offset 0 is the start of the string table and 0xFFFF marks an absent capability. The cursor
  // address is string 10 counted from 0, so a table of 10 strings ends just before it.
  for (std::size_t i = 0; i < strings; ++i) put_short(i == 10 && cup ? 0 : 0xFFFF);
  bytes.append(cup_text);
  bytes.push_back('\0');
  return bytes;
}

TEST(TerminalTypeTest, TheEntryTellsWhetherTheCursorCanBeAddressed) {
  // An entry without the capability gives false, while bytes that cannot be read as an entry give
  // nullopt. The cut at 30 bytes falls inside the numbers, which start at 28.
  const struct {
    const char* name;
    std::string bytes;
    std::optional<bool> cup;
  } cases[] = {
      {"legacy with cup", entry(false, 20, true), true},
      {"legacy without cup", entry(false, 20, false), false},
      {"extended with cup", entry(true, 20, true), true},
      {"extended without cup", entry(true, 20, false), false},
      {"even name and booleans", entry(false, 20, true, "ab|c"), true},
      {"too few strings to have cup", entry(false, 10, false), false},
      {"cut short", entry(false, 20, true).substr(0, 30), std::nullopt},
      {"no entry at all", "not a terminfo entry", std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(terminfo_has_cursor_address(c.bytes), c.cup);
  }
}

struct TerminfoFolder : ::testing::Test {
  void put(const std::string& sub, const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(root + "/" + sub);
    std::ofstream(root + "/" + sub + "/" + name, std::ios::binary) << bytes;
  }
  test_support::TempFolder folder{"bonferroni-terminfo"};
  const std::string root = folder.path().string();
};

TEST_F(TerminfoFolder, TheRefusalFollowsTheEntry) {
  put("g", "glass", entry(false, 20, false));
  put("a", "ansi-like", entry(true, 20, true));
  put("68", "hexfolder", entry(false, 20, false));  // 'h' in hexadecimal
  put("d", "dumb", entry(false, 20, true));         // an entry, whatever its name, decides
  const std::vector<std::string> folders{root + "/missing", root};
  // A name without an entry is let through in this table, unlike an unset TERM. The first folder
  // does not exist, so finding glass also shows that the search goes on to the second.
  const struct {
    const char* term;
    bool refused;
  } cases[] = {
      {"glass", true},   {"hexfolder", true},        {"ansi-like", false},
      {"dumb", false},   {"no-such-terminal", false}, {"", true},
      {nullptr, true},   {"../g/glass", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.term ? c.term : "(unset)");
    EXPECT_EQ(cursor_addressing_refusal(c.term, folders).has_value(), c.refused);
  }
  // Without any entry, dumb is known to have no cursor addressing.
  EXPECT_TRUE(cursor_addressing_refusal("dumb", {root + "/missing"}).has_value());
  EXPECT_EQ(cursor_addressing_refusal("glass", folders).value_or(""),
            "bonferroni: the page needs a terminal that can address the cursor, and TERM=glass cannot");
  // The name reaches the terminal with no byte of it as a control code.
  put("\x1b", "\x1b[2J", entry(false, 20, false));
  EXPECT_EQ(cursor_addressing_refusal("\x1b[2J", folders).value_or(""),
            "bonferroni: the page needs a terminal that can address the cursor, and TERM=?[2J cannot");
}

TEST(TerminalTypeTest, TheFoldersFollowTheEnvironment) {
  const auto folders = test_support::in_child([] {
    setenv("TERMINFO", "/own", 1);
    setenv("HOME", "/home/user", 1);
    // The empty element between the colons expands in place to the three system folders, which
    // also close the list, so they are expected twice.
    setenv("TERMINFO_DIRS", "/first::/last", 1);
    const std::vector<std::string> expected{
        "/own", "/home/user/.terminfo", "/first", "/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo",
        "/last", "/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};
    return terminfo_folders() == expected ? 0 : 1;
  });
  ASSERT_TRUE(WIFEXITED(folders));
  EXPECT_EQ(WEXITSTATUS(folders), 0);
}

// The refusal comes before the platform changes anything: the keyboard's
// settings stay as they were and nothing is written to the terminal.
TEST(TerminalTypeTest, ADumbTerminalIsRefusedBeforeAnySettingChanges) {
  for (const char* term : {"dumb", static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(term ? term : "(unset)");
    test_support::TestTerminal terminal;
    if (!terminal.ready()) GTEST_SKIP() << "no pseudo-terminal";
    const termios found = terminal.settings();
    // The child exits with 0 when the constructor throws UnsuitableTerminal, 20 when it returns
    // and 30 when the descriptors could not be redirected.
    const int direct = test_support::in_child([&] {
      if (term) {
        setenv("TERM", term, 1);
      } else {
        unsetenv("TERM");
      }
      if (dup2(terminal.keyboard, STDIN_FILENO) < 0 || dup2(terminal.keyboard, STDOUT_FILENO) < 0) return 30;
      try {
        LinuxPlatform platform;
        return 20;
      } catch (const UnsuitableTerminal&) {
        return 0;
      }
    });
    ASSERT_TRUE(WIFEXITED(direct));
    EXPECT_EQ(WEXITSTATUS(direct), 0);
    // Settings belong to the terminal and not to the process, so a change left behind by the child
    // would show here.
    const termios after = terminal.settings();
    EXPECT_TRUE(test_support::same_settings(after, found));
    EXPECT_EQ(terminal.written(), "");
  }
}

}  // namespace
}  // namespace bonferroni
