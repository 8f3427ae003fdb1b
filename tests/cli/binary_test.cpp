// The real binary: exit statuses, and what goes to standard output and what
// to standard error, as a shell script sees them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/sanitizer.hpp"
#include "support/temp_folder.hpp"

namespace bonferroni {
namespace {

struct BinaryRun {
  int status = -1;
  std::string out;
  std::string err;
};

std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Where standard output goes: the file `out` reads, a full device, or nowhere
// (closed).
enum class Output : std::uint8_t { kFile, kFull, kClosed };

// The binary run with `arguments` as its argv, standard input empty.
BinaryRun run_binary(const std::vector<std::string>& arguments, Output output = Output::kFile) {
  // Named by the process, since ctest runs the tests of this file side by side.
  const std::string stem = ::testing::TempDir() + "cli_binary_" + std::to_string(getpid());
  const std::string out = stem + ".out";
  const std::string err = stem + ".err";
  std::vector<char*> argv{const_cast<char*>(BONFERRONI_BINARY)};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int error = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int standard_output = -1;
    if (output == Output::kFile) standard_output = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (output == Output::kFull) standard_output = open("/dev/full", O_WRONLY);
    if (in < 0 || error < 0 || dup2(in, STDIN_FILENO) < 0 || dup2(error, STDERR_FILENO) < 0) _exit(127);
    if (standard_output >= 0 ? dup2(standard_output, STDOUT_FILENO) < 0 : close(STDOUT_FILENO) != 0) _exit(127);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int raw = 0;
  BinaryRun run;
  if (child < 0 || waitpid(child, &raw, 0) != child) return run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = slurp(out);
  run.err = slurp(err);
  std::remove(out.c_str());
  std::remove(err.c_str());
  return run;
}

TEST(BinaryTest, AnAnswerGoesToStandardOutputWithStatusZero) {
  const BinaryRun run = run_binary({"t", "--df", "10", "--comparisons", "5"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "Student's t, two-tailed, Bonferroni: exact critical values\n"
            "alpha  comparisons  df  rate   exact\n"
            " 0.05            5  10  0.01  3.1693\n");
}

TEST(BinaryTest, BadInputIsOneLineOnStandardErrorWithStatusTwo) {
  const BinaryRun run = run_binary({"t", "--df", "abc"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(run.err.starts_with("bonferroni: --df: \"abc\" is not a number; accepted:")) << run.err;
}

TEST(BinaryTest, AFailingClassicCellGivesStatusOneAndNoProgressBarOffATerminal) {
  const BinaryRun run = run_binary({"chi2", "--df", "10,1600", "--classic"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "");
  EXPECT_NE(run.out.find("18.3071"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("In line 21 EXP(X) would overflow because ABS(X) > 87.336"), std::string::npos) << run.out;
}

TEST(BinaryTest, HelpAndVersionAnswerWithStatusZero) {
  const BinaryRun help = run_binary({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("Bonferroni-adjusted critical values")) << help.out;
  EXPECT_EQ(help.err, "");
  const BinaryRun version = run_binary({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "bonferroni " BONFERRONI_VERSION "\n");
}

// An answer that cannot be written is not a success.
TEST(BinaryTest, AFailedWriteOfTheAnswerIsAnErrorWithStatusOne) {
  const struct {
    std::string argument;
    Output output;
    std::string says;
  } cases[] = {
      {"z", Output::kFull, "No space left on device"},
      {"--help", Output::kFull, "No space left on device"},
      {"--version", Output::kFull, "No space left on device"},
      {"z", Output::kClosed, "Bad file descriptor"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument + (c.output == Output::kFull ? " >/dev/full" : " >&-"));
    const BinaryRun run = run_binary({c.argument}, c.output);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "bonferroni: write error: " + c.says + "\n");
  }
}

// A process started in a process group of its own, as a shell with job
// control starts a command: a signal for the group reaches it and what it
// starts, as Ctrl+C on a terminal reaches the foreground job.
struct GroupRun {
  explicit GroupRun(const std::vector<std::string>& words, const std::string& out) {
    std::vector<char*> argv;
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    pid = fork();
    if (pid == 0) {
      setpgid(0, 0);
      // As a shell leaves them for a job in the foreground.
      signal(SIGINT, SIG_DFL);
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      const int in = open("/dev/null", O_RDONLY);
      const int to = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (in < 0 || to < 0 || dup2(in, STDIN_FILENO) < 0 || dup2(to, STDOUT_FILENO) < 0) _exit(127);
      execv(argv[0], argv.data());
      _exit(127);
    }
    setpgid(pid, pid);
  }
  ~GroupRun() {
    if (!waited) {
      kill(-pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
  // The wait status, or -1 when it has not ended within the bound.
  int wait(std::chrono::seconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    waited = true;
    return status;
  }
  pid_t pid = -1;
  bool waited = false;
};

// Whether process `pid` has a handler for `signal` (its SigCgt mask in /proc).
bool catches(pid_t pid, int signal) {
  const std::string status = slurp("/proc/" + std::to_string(pid) + "/status");
  const std::size_t at = status.find("SigCgt:");
  return at != std::string::npos && ((std::stoull(status.substr(at + 7), nullptr, 16) >> (signal - 1)) & 1u) != 0;
}

// The first child of `pid`, or -1.
pid_t child_of(pid_t pid) {
  const std::string id = std::to_string(pid);
  std::istringstream children(slurp("/proc/" + id + "/task/" + id + "/children"));
  pid_t child = -1;
  children >> child;
  return child;
}

// Waits, for a few seconds at most, until the binary `pid` stands (or runs
// under) takes Ctrl+C itself: a table's watch is in place.
bool watching_the_break(pid_t pid, bool below) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    const pid_t binary = below ? child_of(pid) : pid;
    if (binary > 0 && catches(binary, SIGINT)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Ctrl+C in a table stops it in order and then kills it by SIGINT, not by an
// exit of its own: a shell waiting for it (bash, which goes on after a child
// that exited, taking the break as handled there) then stops too, and with it
// the loop it runs. SIGTERM and SIGHUP stop it the same way, and it dies of
// them. The rows written before the signal stay, whole: none is torn.
TEST(BinaryTest, AStopSignalEndsATableByItselfWithItsRowsSoFarWhole) {
  const test_support::TempFolder folder("stop-signal");
  const std::string out = (folder.path() / "out").string();
  const std::vector<std::string> table{"t", "--df", "1-100000", "-m", "1-100", "--classic", "-f", "csv"};
  std::vector<std::string> words{BONFERRONI_BINARY};
  words.insert(words.end(), table.begin(), table.end());
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    GroupRun run(words, out);
    ASSERT_TRUE(watching_the_break(run.pid, false));
    // Some rows first.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::filesystem::file_size(out) < 100'000 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(-run.pid, signal);
    const int status = run.wait(std::chrono::seconds(20));
    ASSERT_TRUE(WIFSIGNALED(status)) << "wait status " << status;
    EXPECT_EQ(WTERMSIG(status), signal);
    const std::string rows = slurp(out);
    ASSERT_GE(rows.size(), 100'000u);
    EXPECT_TRUE(rows.starts_with("statistic,")) << rows.substr(0, 100);
    EXPECT_EQ(rows.back(), '\n') << "a torn last row";
  }
}

TEST(BinaryTest, CtrlCInATableStopsTheShellLoopAroundIt) {
  if (access("/bin/bash", X_OK) != 0) GTEST_SKIP() << "no bash";
  const test_support::TempFolder folder("ctrl-c-loop");
  const std::string log = (folder.path() / "log").string();
  // $0 is the binary, $1 the log.
  const std::string loop =
      "for i in 1 2 3; do echo \"start $i\" >>\"$1\"; \"$0\" t --df 1-100000 -m 1-100 -f csv >/dev/null; "
      "echo \"end $i $?\" >>\"$1\"; done";
  GroupRun shell({"/bin/bash", "-c", loop, BONFERRONI_BINARY, log}, (folder.path() / "out").string());
  ASSERT_TRUE(watching_the_break(shell.pid, true));
  kill(-shell.pid, SIGINT);
  const int status = shell.wait(std::chrono::seconds(20));
  ASSERT_NE(status, -1) << "the loop went on: " << slurp(log);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << "wait status " << status;
  EXPECT_EQ(slurp(log), "start 1\n");
}

// Input beyond the memory the process may have is said in words, not as the
// name of a C++ exception.
TEST(BinaryTest, InputBeyondMemoryIsAClearMessage) {
  if (test_support::kAddressSanitizer) GTEST_SKIP() << "AddressSanitizer maps far more address space than the limit";
  const test_support::TempFolder folder("beyond-memory");
  const std::string err = (folder.path() / "err").string();
  int feed[2];
  ASSERT_EQ(pipe(feed), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(feed[1]);
    constexpr rlim_t kMemory = 128 << 20;
    const rlimit limit{kMemory, kMemory};
    const int error = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int out = open("/dev/null", O_WRONLY);
    if (setrlimit(RLIMIT_AS, &limit) != 0 || error < 0 || out < 0 || dup2(feed[0], STDIN_FILENO) < 0 ||
        dup2(out, STDOUT_FILENO) < 0 || dup2(error, STDERR_FILENO) < 0) {
      _exit(127);
    }
    execl(BONFERRONI_BINARY, BONFERRONI_BINARY, "adjust", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(feed[0]);
  // Valid p-values, more than the memory holds; the feed ends when the child does.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction found {};
  sigaction(SIGPIPE, &ignore, &found);
  const std::string lines = [] {
    std::string text;
    for (int i = 0; i < 1 << 16; ++i) text += "0.5\n";
    return text;
  }();
  for (std::size_t sent = 0; sent < (std::size_t{1} << 30);) {
    const ssize_t n = write(feed[1], lines.data(), lines.size());
    if (n <= 0) break;
    sent += static_cast<std::size_t>(n);
  }
  close(feed[1]);
  sigaction(SIGPIPE, &found, nullptr);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "wait status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string said = slurp(err);
  EXPECT_TRUE(said.starts_with("bonferroni: out of memory: ")) << said;
  EXPECT_EQ(said.find("bad_alloc"), std::string::npos) << said;
}

TEST(BinaryTest, ThePrinterOptionWithOtherArgumentsIsRefused) {
  const BinaryRun run = run_binary({"z", "--printer", "/dev/null"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("the page's option"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace bonferroni
