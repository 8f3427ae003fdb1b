#include "linux/spooler.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/child_process.hpp"
#include "support/temp_folder.hpp"

namespace bonferroni {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

using test_support::read_file;

std::span<const std::uint8_t> bytes_of(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Whether the process runs (a zombie does not: it only waits for its parent).
bool running(pid_t pid) {
  const std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t end = stat.rfind(") ");
  return end != std::string::npos && stat[end + 2] != 'Z';
}

// A process killed by another's signal is gone a moment later.
bool gone_soon(pid_t pid) {
  for (int look = 0; look < 200; ++look) {
    if (!running(pid)) return true;
    ::usleep(10'000);
  }
  return false;
}

struct SpoolerTest : ::testing::Test {
  test_support::TempFolder folder{"spooler"};
  const fs::path dir = folder.path();

  // A spooler made of the shell script `body`; "$D" is the test's folder.
  std::string spooler(const std::string& body) const {
    const fs::path path = dir / "lp";
    std::ofstream(path) << "#!/bin/sh\nD='" << dir.string() << "'\n" << body << "\n";
    fs::permissions(path, fs::perms::owner_all);
    return path.string();
  }

  static HandOver hand(const std::string& program, const std::string& job, milliseconds bound = milliseconds(5000),
                       const KeepWaiting& keep_waiting = [] { return true; }) {
    return hand_over(program, {"-s"}, bytes_of(job), bound, keep_waiting);
  }
};

TEST_F(SpoolerTest, AJobReadWholeAndStatusZeroIsPrinted) {
  const std::string job("line\r\n\0\xC9\n\r\n", 11);
  const HandOver handed = hand(spooler("printf '%s\\n' \"$@\" > \"$D/args\"; exec cat > \"$D/job\""), job);
  EXPECT_TRUE(handed.printed) << handed.reason;
  EXPECT_EQ(handed.reason, "");
  EXPECT_EQ(read_file(dir / "job"), job);
  EXPECT_EQ(read_file(dir / "args"), "-s\n");
}

TEST_F(SpoolerTest, EveryOtherEndIsNotPrintedAndSaysWhy) {
  const std::string job = "For probability .010000\r\n";
  const struct {
    const char* name;
    std::string body;
    std::string reason;
  } cases[] = {
      {"refused, in its own words", "cat >/dev/null; echo 'lp: Error - no default destination' >&2; exit 1",
       "lp refused the job (exit status 1): lp: Error - no default destination"},
      {"refused in silence", "exit 3", "lp refused the job (exit status 3)"},
      {"status 0 without reading everything", "exec dd bs=1 count=3 of=/dev/null 2>/dev/null",
       "lp ended without reading the whole job (3 of 25 bytes)"},
      {"status 0 reading nothing", "exit 0", "lp ended without reading the whole job (0 of 25 bytes)"},
      {"ended by a signal", "cat >/dev/null; kill -TERM $$", "lp was ended by signal 15 (Terminated)"},
      {"its words on one line, no control bytes", "printf 'lp: bad\\n\\033[2Jqueue\\tnow\\n' >&2; exit 1",
       "lp refused the job (exit status 1): lp: bad ?[2Jqueue now"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const HandOver handed = hand(spooler(c.body), job);
    EXPECT_FALSE(handed.printed);
    EXPECT_EQ(handed.reason, c.reason);
  }
}

TEST_F(SpoolerTest, ASpoolerThatCannotBeStartedSaysSo) {
  const std::string program = spooler("exit 0");
  // A #! line ends its interpreter at the first blank, so it is named by a path
  // without one: under /nonexistent, the folder that by convention never exists.
  std::ofstream(program) << "#!/nonexistent/no-such-shell\n";
  const HandOver handed = hand(program, "x");
  EXPECT_FALSE(handed.printed);
  EXPECT_EQ(handed.reason, program + " could not be started: No such file or directory");
}

TEST_F(SpoolerTest, APathFromTheEnvironmentReachesTheReasonWithoutItsControlBytes) {
  const fs::path odd = dir / "bin\x1b]0;owned\a\nlp";
  const HandOver handed = hand(odd.string(), "x");
  EXPECT_FALSE(handed.printed);
  // Every byte of the path keeps its place: the line end is a "?", not a blank.
  EXPECT_EQ(handed.reason, (dir / "bin?]0;owned??lp").string() + " could not be started: No such file or directory");
}

TEST_F(SpoolerTest, NoDescriptorLeftForTheReportPipeIsAFailureToStart) {
  // The standard descriptors closed and every other one taken but the three
  // the job, the messages and /dev/null need: the report pipe gets 0 and 1
  // and cannot be moved above them.
  const int status = test_support::in_child([&] {
    const rlimit few{16, 16};
    if (::setrlimit(RLIMIT_NOFILE, &few) != 0) return 10;
    std::vector<int> taken;
    for (int fd; (fd = ::open("/dev/null", O_RDONLY)) >= 0;) taken.push_back(fd);
    if (taken.size() < 3) return 11;
    for (int i = 0; i < 3; ++i) {
      ::close(taken.back());
      taken.pop_back();
    }
    ::close(STDIN_FILENO);
    ::close(STDOUT_FILENO);
    const HandOver handed = hand((dir / "no-such-lp").string(), "x");
    return !handed.printed && handed.reason.find("could not be started: Too many open files") != std::string::npos
               ? 0
               : 12;
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(SpoolerTest, AHangingSpoolerIsEndedWhenTheBoundRunsOut) {
  // The shell and the sleep it started are both gone afterwards.
  const std::string program = spooler("echo $$ > \"$D/shell\"; echo 'lp: waiting' >&2; sleep 1000 & echo $! > \"$D/sleep\"; wait");
  const auto started = std::chrono::steady_clock::now();
  const HandOver handed = hand(program, "x", milliseconds(300));
  const auto took = std::chrono::steady_clock::now() - started;
  EXPECT_FALSE(handed.printed);
  EXPECT_EQ(handed.reason, "lp did not finish within 0.3 s: lp: waiting");
  EXPECT_GE(took, milliseconds(300));
  EXPECT_LT(took, milliseconds(5000));
  for (const char* name : {"shell", "sleep"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(gone_soon(std::stoi(read_file(dir / name))));
  }
}

TEST_F(SpoolerTest, TheWaitEndsAsSoonAsTheWatchSaysSo) {
  int looks = 0;
  const HandOver handed = hand(spooler("exec sleep 1000"), "x", milliseconds(60'000), [&] { return ++looks < 3; });
  EXPECT_FALSE(handed.printed);
  EXPECT_EQ(looks, 3);
  EXPECT_EQ(handed.reason, "the program was ended before lp had finished");
}

TEST_F(SpoolerTest, TheWatchIsAskedWhileTheSpoolerRuns) {
  int looks = 0;
  const HandOver handed = hand(spooler("sleep 0.2; exec cat >/dev/null"), "x", milliseconds(5000), [&] {
    ++looks;
    return true;
  });
  EXPECT_TRUE(handed.printed) << handed.reason;
  EXPECT_GT(looks, 1);
}

}  // namespace
}  // namespace bonferroni
