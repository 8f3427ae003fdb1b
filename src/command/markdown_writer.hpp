// The Markdown of every answer's tables.
#pragma once

#include <string>
#include <string_view>

namespace bonferroni::cli {

// A Markdown table cell's text, its bars escaped.
std::string markdown_cell(std::string_view text);

}  // namespace bonferroni::cli
