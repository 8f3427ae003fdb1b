// JSON: an array with one object per cell naming every input and output,
// through the one JSON writer (command/json_writer.hpp). A missing value is null.
#include <algorithm>

#include "tables/forms.hpp"
#include "command/json_writer.hpp"
#include "command/answer_numbers.hpp"

namespace bonferroni::cli {

namespace {

void append_field(std::string& out, const CellField& field) {
  switch (field.kind) {
    case CellField::Kind::kNumber:
      append_json_number(out, field.number);
      break;
    case CellField::Kind::kText:
      append_json_string(out, field.text);
      break;
    case CellField::Kind::kNone:
      // The key is still written, so each object of an answer has the same keys.
      out += "null";
      break;
  }
}

std::string json_head(const std::vector<Column>&) { return "["; }

void append_json_object(std::string& out, const Request& request, const std::vector<Column>& columns,
                        const Cell& cell, std::size_t place) {
  // The separator goes before the object, not after it, so a row can be written without knowing
  // whether another follows. Only place 0 goes without the comma.
  out += place == 0 ? "\n  {" : ",\n  {";
  for (std::size_t j = 0; j < columns.size(); ++j) {
    if (j > 0) out += ", ";
    append_json_string(out, columns[j].key);
    out += ": ";
    append_field(out, columns[j].field(request, cell));
  }
  out += '}';
}

}  // namespace

// The tail starts with the line end that the last object leaves out; with no cells the answer is
// still a valid empty array.
const RowForm kJsonForm{json_head, append_json_object, "\n]\n"};

std::string json_form(const Request& request, const std::vector<Cell>& cells) {
  // The cells must be filled by now: one failure anywhere adds the error column to every object.
  const bool any_failed = std::any_of(cells.begin(), cells.end(), [](const Cell& c) { return c.failed(); });
  const std::vector<Column> columns = cell_columns(request, any_failed);
  std::string out = json_head(columns);
  for (std::size_t i = 0; i < cells.size(); ++i) append_json_object(out, request, columns, cells[i], i);
  return out + std::string(kJsonForm.tail);
}

}  // namespace bonferroni::cli
