// The rows of texts that the text and Markdown forms share.
#include <algorithm>
#include <unordered_map>

#include "tables/columns.hpp"
#include "tables/forms.hpp"
#include "command/markdown_writer.hpp"
#include "command/answer_numbers.hpp"

namespace bonferroni::cli {
namespace {

std::string tails_text(const Request& request) {
  // Without a two-tailed form the tails setting has no say in the caption.
  if (!request.statistic->two_tailed) return "upper tail";
  return request.tails == 2 ? "two-tailed" : "one-tailed (upper)";
}

std::string values_text(ShownValues shown) {
  switch (shown) {
    case ShownValues::kExact:
      return "exact";
    case ShownValues::kClassic:
      return "classic";
    case ShownValues::kCompare:
      return "exact and classic";
  }
  // Reached only by a value outside the enumerators, as each case returns.
  return "";
}

std::string heading_of(const Request& request) {
  return std::string(request.statistic->title) + ", " + tails_text(request) + ", " +
         std::string(request.method->title);
}

// A value, or why it is missing.
std::string value_or_error(const std::optional<double>& value, const std::string& error, int digits) {
  return value ? fixed_text(*value, digits) : error;
}

// The one value a grid cell shows: the exact or the classic one, or its error.
std::string value_text(const Request& request, const Cell& cell) {
  // In compare mode this would show the exact value alone, which is why layout_of keeps that mode
  // out of the grid.
  if (request.shows_exact()) return value_or_error(cell.exact, cell.exact_error, request.digits);
  return value_or_error(cell.classic, cell.classic_error, request.digits);
}

// The kind is tested before the role, so an empty field stays blank whatever its column. Only
// kValue follows the request's digits; inputs fall to the default and keep their shortest text.
std::string field_text(const Request& request, const Column& column, const CellField& field) {
  if (field.kind == CellField::Kind::kText) return field.text;
  if (field.kind == CellField::Kind::kNone) return "";
  switch (column.role) {
    case Role::kRate:
      return rate_text(field.number);
    case Role::kValue:
      return fixed_text(field.number, request.digits);
    case Role::kDifference:
      return difference_text(field.number);
    default:
      return shortest_text(field.number);
  }
}

// The distinct values of a dimension in the order they first come, each with
// its place in that order.
struct DistinctValues {
  // values[places[v]] is v for each v held: the two members grow together in values_of.
  std::vector<double> values;
  std::unordered_map<double, std::size_t> places;
};

DistinctValues values_of(const Dimension& dimension, const std::vector<Cell>& cells) {
  DistinctValues distinct;
  for (const Cell& cell : cells) {
    const double value = dimension.value(cell);
    // The size before the push is the new value's place, and a repeat inserts nothing. Cells with
    // 5, 10, 5 give the values 5, 10 and the places 0, 1.
    if (distinct.places.try_emplace(value, distinct.values.size()).second) distinct.values.push_back(value);
  }
  return distinct;
}

// Needs at least one cell, because the caption reads cells.front(). layout_of comes here only when
// two inputs vary, which already takes more than one cell.
Layout grid_layout(const Request& request, const std::vector<Cell>& cells, const Dimension& row,
                   const Dimension& column, const std::vector<Dimension>& constants) {
  const DistinctValues row_values = values_of(row, cells);
  const DistinctValues column_values = values_of(column, cells);
  Layout layout;
  layout.caption = heading_of(request);
  for (const Dimension& constant : constants) {
    // A constant has a single distinct value, so the first cell speaks for all of them.
    layout.caption += ", " + std::string(constant.key) + " " + shortest_text(constant.value(cells.front()));
  }
  layout.caption += ": " + values_text(request.shown) + " critical values; rows " + std::string(row.key) +
                    ", columns " + std::string(column.key);
  std::vector<std::string> header{std::string(row.key) + " \\ " + std::string(column.key)};
  for (const double value : column_values.values) header.push_back(shortest_text(value));
  layout.rows.push_back(header);
  for (const double value : row_values.values) {
    // One text more than there are column values, for the row's label; the others start empty,
    // which the fill below relies on.
    std::vector<std::string> line(column_values.values.size() + 1);
    line[0] = shortest_text(value);
    layout.rows.push_back(line);
  }
  // A ladder with several counts leaves the ranks above a count empty.
  for (const Cell& cell : cells) {
    // The added ones step over the header row and the label column. With rows df 5, 10 and columns
    // alpha 0.05, 0.01, the cell of df 10 and alpha 0.01 lands in rows[2][2].
    std::string& text = layout.rows[row_values.places.at(row.value(cell)) + 1]
                                   [column_values.places.at(column.value(cell)) + 1];
    // Inputs listed twice send several cells to one place; the first text stays.
    if (text.empty()) text = value_text(request, cell);
  }
  return layout;
}

// One row per cell. The statistic, tails and method are in the caption, and
// an error stands in the column of the value it stands for.
Layout list_layout(const Request& request, const std::vector<Cell>& cells) {
  std::vector<Column> columns;
  const bool any_failed = std::any_of(cells.begin(), cells.end(), [](const Cell& c) { return c.failed(); });
  for (const Column& column : cell_columns(request, any_failed)) {
    // Dropping a column here is enough to drop it from the header and the lines alike, as both are
    // built from the filtered list.
    if (column.role != Role::kLabel && column.role != Role::kError) columns.push_back(column);
  }
  Layout layout;
  layout.caption = heading_of(request) + ": " + values_text(request.shown) + " critical values";
  std::vector<std::string> header;
  for (const Column& column : columns) header.emplace_back(column.key);
  layout.rows.push_back(header);
  for (const Cell& cell : cells) {
    std::vector<std::string> line;
    for (const Column& column : columns) {
      // These keys must match those of the exact and classic columns in columns.cpp. If they drift
      // apart, a failed cell shows a blank in place of its error, since its field is kNone.
      if (column.key == "exact" && !cell.exact) {
        line.push_back(cell.exact_error);
      } else if (column.key == "classic" && !cell.classic) {
        line.push_back(cell.classic_error);
      } else {
        line.push_back(field_text(request, column, column.field(request, cell)));
      }
    }
    layout.rows.push_back(line);
  }
  return layout;
}

}  // namespace

// Sorts the inputs into those with several distinct values and those with one, keeping the order
// of dimensions_of. With df 5, 10, alpha 0.05, 0.01 and one count under a method without ranks, df
// and alpha vary: df becomes the rows, alpha the columns, and the count goes to the caption.
Layout layout_of(const Request& request, const std::vector<Cell>& cells) {
  std::vector<Dimension> varying;
  std::vector<Dimension> constants;
  for (const Dimension& dimension : dimensions_of(request)) {
    (values_of(dimension, cells).values.size() > 1 ? varying : constants).push_back(dimension);
  }
  // Compare mode has two values and a difference for each cell, more than one grid place can show.
  if (varying.size() == 2 && request.shown != ShownValues::kCompare) {
    return grid_layout(request, cells, varying[0], varying[1], constants);
  }
  return list_layout(request, cells);
}

// Two passes: the widths need every row before the first line can be padded.
std::string text_form(const Layout& layout) {
  std::vector<std::size_t> widths;
  for (const auto& row : layout.rows) {
    // Grows to the longest row so far, with new widths starting at 0, so rows may differ in
    // length.
    widths.resize(std::max(widths.size(), row.size()));
    for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
  }
  std::string out = layout.caption + "\n";
  for (const auto& row : layout.rows) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i > 0) line += "  ";
      // Blanks before the text align it to the right: a width of 5 puts three before "df". The
      // subtraction cannot wrap, as the width is the largest size in its column.
      line.append(widths[i] - row[i].size(), ' ');
      line += row[i];
    }
    // An empty last column leaves no blanks at the end of the line.
    out += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
  }
  return out;
}

std::string markdown_form(const Layout& layout) {
  // The blank line keeps the caption from running into the table as one paragraph.
  std::string out = layout.caption + "\n\n";
  for (std::size_t r = 0; r < layout.rows.size(); ++r) {
    out += "|";
    for (const std::string& text : layout.rows[r]) out += " " + markdown_cell(text) + " |";
    out += "\n";
    // Markdown wants the delimiter row straight after the header, with as many cells; the colon on
    // the right aligns the column right.
    if (r == 0) {
      out += "|";
      for (std::size_t i = 0; i < layout.rows[r].size(); ++i) out += "---:|";
      out += "\n";
    }
  }
  return out;
}

std::string laid_out_text(const Request& request, const std::vector<Cell>& cells) {
  const Layout layout = layout_of(request, cells);
  // Any form but Markdown comes out as text, so CSV and JSON requests have to be sent to their row
  // forms before this.
  return request.form == Form::kMarkdown ? markdown_form(layout) : text_form(layout);
}

}  // namespace bonferroni::cli
