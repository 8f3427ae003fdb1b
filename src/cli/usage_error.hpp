// A command line the program cannot take: the one line that says which
// argument, what was given and what is accepted. The caller adds the program's
// name and the hint to --help, and exits with status 2.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "text/message_text.hpp"

namespace bonferroni::cli {

struct UsageError : std::runtime_error {
  explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};

// What the user gave, in quotes, as the message shows it: on one line, without
// a control byte that could act on the terminal, and cut when long.
inline std::string quoted_given(std::string_view given) { return "\"" + one_line_text(given, 100) + "\""; }

}  // namespace bonferroni::cli
