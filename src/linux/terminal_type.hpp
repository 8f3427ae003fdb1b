// Whether the terminal named by TERM can address the cursor, which the page
// needs: from its compiled terminfo entry where one is found.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bonferroni {

// Whether a compiled terminfo entry (either format) has the cursor-address
// capability; none when the bytes are no such entry.
std::optional<bool> terminfo_has_cursor_address(std::string_view entry);

// Where terminfo entries are looked for, in order: $TERMINFO, ~/.terminfo,
// $TERMINFO_DIRS (an empty member standing for the system folders), and the
// system folders.
std::vector<std::string> terminfo_folders();

// The compiled entry of terminal type `term` in the first of `folders` that
// has one.
std::optional<std::string> read_terminfo(std::string_view term, const std::vector<std::string>& folders);

// Why a terminal of type `term` (null: TERM unset) cannot show the page, or
// none when it can. A type without an entry is taken to be like xterm.
std::optional<std::string> cursor_addressing_refusal(const char* term,
                                                     const std::vector<std::string>& folders);

}  // namespace bonferroni
