// Writing a whole text to a file descriptor: the one rule every writer of the
// Linux platform follows.
#pragma once

#include <string_view>

namespace bonferroni {

// Writes every byte, going on after a signal. False when the terminal or file
// refuses (an error, or a write that takes nothing): the caller decides whether
// that matters, and nothing here ever waits for a terminal that is gone.
bool write_all(int fd, std::string_view bytes);

}  // namespace bonferroni
