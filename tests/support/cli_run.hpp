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

// Which of the command line's streams a terminal would be.
struct Terminals {
  bool out = false;  // its own rows are then shown without control bytes
  bool in = false;   // a decision waiting for typed values says so
};

// run_cli with `input` as standard input.
inline CliAnswer run_cli(const std::vector<std::string>& args, const std::string& input,
                         Terminals terminals = {}) {
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  CliAnswer answer;
  answer.status = cli::run_command_line(args, {out, err, false, {}, &in, terminals.out, {}, terminals.in});
  answer.out = out.str();
  answer.err = err.str();
  return answer;
}

}  // namespace bonferroni::test_support
