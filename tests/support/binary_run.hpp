// A program run with its arguments as given (no shell), standard input from a
// text, and what came back: the real binary, or another (a shell).
#pragma once

#include <string>
#include <vector>

namespace bonferroni::test_support {

struct BinaryAnswer {
  int status = -1;  // the exit status, or -1 when the binary did not exit
  std::string out;
  std::string err;
};

BinaryAnswer run_binary(const std::vector<std::string>& args, const std::string& input = "");
// `program` by its path.
BinaryAnswer run_executable(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input = "");

}  // namespace bonferroni::test_support
