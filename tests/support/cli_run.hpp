// The command line run in process: the arguments after the program's name,
// and what came back on standard output and standard error.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.hpp"

namespace bonferroni::test_support {

struct CliAnswer {
  int status = -1;
  std::string out;
  std::string err;
};

inline CliAnswer run_cli(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  CliAnswer answer;
  answer.status = cli::run_command_line(args, {out, err, false});
  answer.out = out.str();
  answer.err = err.str();
  return answer;
}

}  // namespace bonferroni::test_support
