// A decision stopped by a signal: while it reads its input the signal ends it
// at once, as any filter; once its answer is being written, the answer stops
// at a row's end and the process then dies of the signal, so no row is torn.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "support/temp_folder.hpp"

namespace bonferroni {
namespace {

TEST(DecisionStopTest, ASignalWhileTheAnswerIsWrittenEndsItAtARowsEnd) {
  const test_support::TempFolder folder("decision stop");
  const auto input = folder.path() / "p values.txt";
  {
    std::ofstream out(input);
    for (int i = 1; i <= 1'000'000; ++i) out << i * 9.99e-7 << "\n";
  }
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    int answer[2];
    ASSERT_EQ(pipe(answer), 0);
    const pid_t child = fork();
    if (child == 0) {
      ::signal(SIGINT, SIG_DFL);
      close(answer[0]);
      if (dup2(answer[1], STDOUT_FILENO) < 0) _exit(127);
      execl(BONFERRONI_BINARY, BONFERRONI_BINARY, "adjust", "--input", input.c_str(), "--method", "all", "-f", "csv",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(answer[1]);
    // The test reads the answer as it comes, so the program cannot be done
    // before the signal: it waits for the pipe.
    std::size_t total = 0;
    char last = 0;
    bool sent = false;
    char buffer[1 << 16];
    for (ssize_t got; (got = read(answer[0], buffer, sizeof buffer)) > 0;) {
      total += static_cast<std::size_t>(got);
      last = buffer[got - 1];
      if (!sent && total > (1 << 20)) {
        kill(child, signal);
        sent = true;
      }
    }
    close(answer[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(sent);
    ASSERT_TRUE(WIFSIGNALED(status)) << "wait status " << status;
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_EQ(last, '\n') << "a torn last row, after " << total << " bytes";
    EXPECT_LT(total, std::size_t{100} << 20) << "the answer went on to its end";
  }
}

}  // namespace
}  // namespace bonferroni
