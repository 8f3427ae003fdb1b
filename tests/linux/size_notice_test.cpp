#include "linux/size_notice.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "linux/linux_platform.hpp"
#include "support/child_process.hpp"

namespace bonferroni {
namespace {

using Lines = std::vector<std::string>;

TEST(SizeNoticeTest, OnlyAPageWholeOnTheTerminalFits) {
  const struct {
    TerminalSize size;
    bool fits;
  } cases[] = {
      {{25, 80}, true}, {{50, 200}, true}, {{24, 80}, false},
      {{25, 79}, false}, {{20, 60}, false}, {{0, 0}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(page_fits(c.size), c.fits) << c.size.columns << " x " << c.size.rows;
  }
}

TEST(SizeNoticeTest, TheNoticeUsesTheSpaceThereIs) {
  const struct {
    TerminalSize size;
    Lines lines;
  } cases[] = {
      {{20, 60}, {"bonferroni needs 80 x 25; this terminal is 60 x 20"}},
      {{24, 80}, {"bonferroni needs 80 x 25; this terminal is 80 x 24"}},
      {{5, 20}, {"bonferroni needs 80", "x 25; this terminal", "is 20 x 5"}},
      {{10, 9}, {"bonferron", "i needs", "80 x 25;", "this", "terminal", "is 9 x 10"}},
      {{2, 12}, {"bonferroni", "needs 80 x"}},
      {{1, 4}, {"bonf"}},
      // A terminal that knows no size still gets the whole notice.
      {{0, 0}, {"bonferroni needs 80 x 25; this terminal is 0 x 0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.size.columns) + " x " + std::to_string(c.size.rows));
    EXPECT_EQ(size_notice_lines(c.size), c.lines);
  }
}

TEST(SizeNoticeTest, TheNoticeIsDrawnOnAClearedTerminalAndLeftBehindAtTheEnd) {
  EXPECT_EQ(render_size_notice({5, 20}),
            "\x1b[0m\x1b[H\x1b[2J\x1b[?25l\x1b[1;1Hbonferroni needs 80\x1b[2;1Hx 25; this terminal"
            "\x1b[3;1His 20 x 5");
  const std::string reset(kXtermCursorCodes.reset_text);
  EXPECT_EQ(render_size_notice_exit({5, 20}, kXtermCursorCodes), "\x1b[4;1H" + reset);
  // A notice that fills the terminal is moved up a row for the shell's prompt.
  EXPECT_EQ(render_size_notice_exit({2, 12}, kXtermCursorCodes), "\x1b[2;1H\r\n" + reset);
  EXPECT_EQ(render_size_notice_exit({0, 0}, kXtermCursorCodes), "\r\n" + reset);
}

// A page with a text where only a whole page has room for it.
Page page_with_result() {
  Page page;
  const std::string_view text = "RESULT";
  for (std::size_t i = 0; i < text.size(); ++i) {
    page.at(25, 70 + static_cast<int>(i)).character = static_cast<std::uint8_t>(text[i]);
  }
  return page;
}

// On a terminal too small for the page the notice stands instead; a key typed
// meanwhile waits until the terminal has grown and the page is drawn whole.
TEST(SizeNoticeTest, TheTerminalGrowsAndThePageComesWholeBeforeAnyKeyIsTaken) {
  const struct {
    const char* name;
    TerminalSize small;
  } cases[] = {{"60 x 20", {20, 60}}, {"0 x 0", {0, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::TestTerminal terminal;
    if (!terminal.ready()) GTEST_SKIP() << "no pseudo-terminal";
    terminal.set_size(c.small.rows, c.small.columns);
    const int status = terminal.run_platform([&](LinuxPlatform& platform) {
      platform.present(page_with_result());
      if (write(terminal.master, "7", 1) != 1) return 39;
      std::thread grow([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        test_support::set_terminal_size(STDIN_FILENO, 25, 80);
        kill(getpid(), SIGWINCH);
      });
      const auto start = std::chrono::steady_clock::now();
      Key key;
      const KeyWait wait = platform.wait_key(key);
      const auto waited = std::chrono::steady_clock::now() - start;
      grow.join();
      if (wait != KeyWait::kKey || key != Key::from_byte('7')) return 40;
      return waited >= std::chrono::milliseconds(250) ? 0 : 41;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "40: not the key typed; 41: the key was taken before the page came";
    const std::string written = terminal.written();
    const std::string notice = "bonferroni needs 80 x 25; this terminal is " + std::to_string(c.small.columns) +
                               " x " + std::to_string(c.small.rows);
    const std::size_t notice_at = written.find(notice);
    const std::size_t result_at = written.find("RESULT");
    ASSERT_NE(notice_at, std::string::npos);
    ASSERT_NE(result_at, std::string::npos) << "the page was not drawn after the terminal grew";
    EXPECT_LT(notice_at, result_at);
  }
}

// After a stop someone else had the terminal: back again, the notice is
// written anew, as the page would be.
TEST(SizeNoticeTest, TheNoticeComesBackAfterAStop) {
  test_support::TestTerminal terminal;
  if (!terminal.ready()) GTEST_SKIP() << "no pseudo-terminal";
  terminal.set_size(20, 60);
  const int status = terminal.run_platform([](LinuxPlatform& platform) {
    platform.present(page_with_result());
    // A helper continues the program once it has stopped.
    const pid_t program = getpid();
    const pid_t helper = fork();
    if (helper == 0) {
      const std::string stat = "/proc/" + std::to_string(program) + "/stat";
      for (int i = 0; i < 1000; ++i) {
        std::ifstream file(stat);
        std::string pid, name, state;
        file >> pid >> name >> state;
        if (state == "T") break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      kill(program, SIGCONT);
      _exit(0);
    }
    raise(SIGTSTP);
    // The next look acts on it: the terminal given back, the stop, and after
    // the continue the terminal taken again.
    platform.break_pending();
    waitpid(helper, nullptr, 0);
    return 0;
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string written = terminal.written();
  const std::string notice = "bonferroni needs 80 x 25; this terminal is 60 x 20";
  const std::size_t first = written.find(notice);
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(written.find(notice, first + 1), std::string::npos) << "the notice was not written again";
}

}  // namespace
}  // namespace bonferroni
