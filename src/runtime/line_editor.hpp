// The line editor: one line typed at the cursor with the PC editing keys, the
// line echoed on the page as it changes.
#pragma once

#include <cstddef>
#include <string>

namespace bonferroni {

struct Runtime;

inline constexpr std::size_t kMaxEntryLength = 255;

// Edits one line from the cursor until Enter, and gives it back.
std::string edit_line(Runtime& rt);

}  // namespace bonferroni
