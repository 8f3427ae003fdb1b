/*
 * Runs a program in a forked child with its three standard streams tied to files in a temporary
 * folder, then collects its exit status and output. With files instead of pipes, a large output
 * cannot block the child while the parent waits.
 */
#include "support/binary_run.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "support/temp_folder.hpp"

namespace bonferroni::test_support {

BinaryAnswer run_binary(const std::vector<std::string>& args, const std::string& input) {
  return run_executable(BONFERRONI_BINARY, args, input);
}

BinaryAnswer run_executable(const std::string& program, const std::vector<std::string>& args,
                            const std::string& input) {
  const TempFolder folder("binary-run");
  const auto in_path = folder.path() / "in";
  const auto out_path = folder.path() / "out";
  const auto err_path = folder.path() / "err";
  // The temporary stream closes at the end of this statement, so the input is on disk before the
  // fork.
  std::ofstream(in_path, std::ios::binary) << input;
  std::vector<std::string> words{program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers reach into words, which must not change until execv has used them.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  BinaryAnswer answer;
  const pid_t child = fork();
  if (child == 0) {
    const int in = open(in_path.c_str(), O_RDONLY);
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // _exit skips the exit handlers and stream buffers copied from the test process; 127 also
    // reports a failed execv.
    if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(127);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  // A child killed by a signal leaves the status at -1.
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) answer.status = WEXITSTATUS(status);
  answer.out = read_file(out_path);
  answer.err = read_file(err_path);
  return answer;
}

}  // namespace bonferroni::test_support
