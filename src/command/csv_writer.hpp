// The one CSV writer of every answer: a field quoted where RFC 4180 needs it.
#pragma once

#include <string>
#include <string_view>

namespace bonferroni::cli {

// Whether a field holds the separator, a quote or a line end, and so is quoted.
bool csv_needs_quotes(std::string_view text, char separator = ',');
// `text` as one field, appended to `out`: quoted, with its quotes doubled,
// only when it needs it.
void append_csv_field(std::string& out, std::string_view text, char separator = ',');

}  // namespace bonferroni::cli
