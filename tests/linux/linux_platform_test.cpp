#include "linux/linux_platform.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "support/child_process.hpp"

namespace bonferroni {
namespace {

// Under setsid the keyboard's terminal is not the program's controlling
// terminal, so Ctrl+C sends it no signal: the byte itself is the break key,
// at a key wait and while the program computes.
TEST(LinuxPlatformTest, CtrlCBreaksOnATerminalThatIsNotTheControllingOne) {
  for (const bool computing : {false, true}) {
    SCOPED_TRACE(computing ? "while computing" : "at a key wait");
    test_support::TestTerminal terminal;
    if (!terminal.ready()) GTEST_SKIP() << "no pseudo-terminal";
    terminal.set_size(25, 80);
    const termios found = terminal.settings();
    const int status = test_support::in_child([&] {
      setsid();
      const int inner = terminal.run_platform([&](LinuxPlatform& platform) {
        termios taken{};
        tcgetattr(STDIN_FILENO, &taken);
        if (taken.c_lflag & ISIG) return 42;
        // Typed once the program has the keyboard.
        if (write(terminal.master, "12\x03", 3) != 3) return 46;
        if (computing) {
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
          platform.present(Page{});
          return platform.break_pending() ? 0 : 43;
        }
        Key key;
        return platform.wait_key(key) == KeyWait::kBreak ? 0 : 44;
      });
      return WIFEXITED(inner) ? WEXITSTATUS(inner) : 45;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "42: Ctrl+C left a signal; 43, 44: no break; 45: killed";
    const termios after = terminal.settings();
    EXPECT_EQ(after.c_lflag, found.c_lflag);
  }
}

// Such a terminal sends no SIGWINCH either: a key wait still notices that its
// size changed and draws the page anew.
TEST(LinuxPlatformTest, ATerminalThatIsNotTheControllingOneIsRedrawnWhenItsSizeChanges) {
  test_support::TestTerminal terminal;
  if (!terminal.ready()) GTEST_SKIP() << "no pseudo-terminal";
  terminal.set_size(25, 80);
  const int status = terminal.run_platform([&](LinuxPlatform& platform) {
    platform.present(Page{});
    std::thread grow([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      test_support::set_terminal_size(STDIN_FILENO, 30, 100);
      std::this_thread::sleep_for(std::chrono::milliseconds(600));
      [[maybe_unused]] const ssize_t typed = write(terminal.master, "k", 1);
    });
    Key key;
    const KeyWait wait = platform.wait_key(key);
    grow.join();
    return wait == KeyWait::kKey && key == Key::from_byte('k') ? 0 : 40;
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // Each whole drawing clears the terminal first.
  const std::string written = terminal.written();
  const std::size_t first = written.find("\x1b[2J");
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(written.find("\x1b[2J", first + 1), std::string::npos) << "the page was not drawn anew";
}

}  // namespace
}  // namespace bonferroni
