// A command line the program cannot take: the one line that says which
// argument, what was given and what is accepted. The caller adds the program's
// name and the hint to --help, and exits with status 2.
#pragma once

#include <stdexcept>
#include <string>

namespace bonferroni::cli {

inline constexpr int kUsageStatus = 2;

struct UsageError : std::runtime_error {
  explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace bonferroni::cli
