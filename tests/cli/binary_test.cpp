// The real binary: exit statuses, and what goes to standard output and what
// to standard error, as a shell script sees them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

TEST(BinaryTest, ThePrinterOptionWithOtherArgumentsIsRefused) {
  const BinaryRun run = run_binary({"z", "--printer", "/dev/null"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("the page's option"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace bonferroni
