// The one JSON writer of every answer. Written here rather than through a
// JSON library: the keys are fixed, the strings are the program's own texts
// or the user's fields, and std::to_chars gives the shortest text that reads
// back to the same double, which general JSON writers do not promise.
#pragma once

#include <string>
#include <string_view>

namespace bonferroni::cli {

// A JSON string of `text`, quotes, backslashes and control bytes escaped,
// appended to `out`.
void append_json_string(std::string& out, std::string_view text);
// A number at full precision; an infinite one (an infinite df) is the string "inf".
void append_json_number(std::string& out, double value);

}  // namespace bonferroni::cli
