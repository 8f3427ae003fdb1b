// The forms of a table's answer: text aligned for a terminal, CSV, JSON and
// Markdown, one header for the sources of each: forms.cpp (row_form),
// csv_form.cpp (kCsvForm), json_form.cpp (kJsonForm, json_form) and
// layout.cpp (the laid-out text and Markdown).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tables/columns.hpp"
#include "tables/request.hpp"
#include "tables/table.hpp"

namespace bonferroni::cli {

// CSV and JSON write one row per cell, so they are written a piece at a time
// as the cells are done: the text before the first cell, each cell's own
// text (`place` is its place in the table), and the text after the last.
struct RowForm {
  std::string (*head)(const std::vector<Column>& columns);
  void (*append_row)(std::string& out, const Request& request, const std::vector<Column>& columns,
                     const Cell& cell, std::size_t place);
  std::string_view tail;
};
const RowForm& row_form(const Request& request);  // forms.cpp
extern const RowForm kCsvForm;                    // csv_form.cpp
extern const RowForm kJsonForm;                   // json_form.cpp
// The whole JSON answer of cells already filled (json_form.cpp).
std::string json_form(const Request& request, const std::vector<Cell>& cells);

// layout.cpp. Text and Markdown lay out the same rows of texts: a grid like the printed
// tables when exactly two inputs vary (and one value fills each cell), else
// one row per cell. The first row holds the headers. They need every cell
// before their first line: the widths, and the grid's rows and columns.
struct Layout {
  std::string caption;
  std::vector<std::vector<std::string>> rows;
};
Layout layout_of(const Request& request, const std::vector<Cell>& cells);
std::string text_form(const Layout& layout);
std::string markdown_form(const Layout& layout);

// The whole answer in the request's text or Markdown form, ending with a line end.
std::string laid_out_text(const Request& request, const std::vector<Cell>& cells);
}  // namespace bonferroni::cli
