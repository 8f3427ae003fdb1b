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

// What the user gave, in quotes, whole: every blank where it was, each
// control byte (a tab, a line end) and each character that could act on the
// terminal or is not seen shown as "?", and cut when long. A CR at the end is
// named, since it is what a script with Windows line ends leaves on its last
// argument.
inline std::string quoted_given(std::string_view given) {
  std::string quote = "\"" + one_line_text(given, 100, Blanks::kKept) + "\"";
  if (given.ends_with('\r')) quote += " (ending in CR: a script with Windows line ends?)";
  return quote;
}

}  // namespace bonferroni::cli
