// The forms of an answer: text aligned for a terminal, CSV, JSON and Markdown.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/request.hpp"
#include "cli/table.hpp"

namespace bonferroni::cli {

// The whole answer in the request's form, ending with a line end.
std::string answer_text(const Request& request, const std::vector<Cell>& cells);

std::string csv_form(const Request& request, const std::vector<Cell>& cells);
std::string json_form(const Request& request, const std::vector<Cell>& cells);

// Text and Markdown lay out the same rows of texts: a grid like the printed
// tables when exactly two inputs vary (and one value fills each cell), else
// one row per cell. The first row holds the headers.
struct Layout {
  std::string caption;
  std::vector<std::vector<std::string>> rows;
};
Layout layout_of(const Request& request, const std::vector<Cell>& cells);
std::string text_form(const Layout& layout);
std::string markdown_form(const Layout& layout);

// A JSON string of `text`, quotes and control bytes escaped, appended to `out`.
void append_json_string(std::string& out, std::string_view text);
// A Markdown table cell's text, its bars escaped.
std::string markdown_cell(std::string_view text);

}  // namespace bonferroni::cli
