// CSV: one header row, then one row per cell; plain numbers at full precision,
// an empty field where a cell has no value.
#include "cli/columns.hpp"
#include "cli/forms.hpp"
#include "cli/number_form.hpp"

namespace bonferroni::cli {
namespace {

// Quoted, with quotes doubled, only when the field needs it.
std::string csv_field(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

void append_row(std::string& out, const std::vector<std::string>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ',';
    out += csv_field(fields[i]);
  }
  out += '\n';
}

}  // namespace

std::string csv_form(const Request& request, const std::vector<Cell>& cells) {
  const std::vector<Column> columns = columns_of(request, cells);
  std::string out;
  std::vector<std::string> fields;
  for (const Column& column : columns) fields.emplace_back(column.key);
  append_row(out, fields);
  for (const Cell& cell : cells) {
    fields.clear();
    for (const Column& column : columns) {
      const Field field = column.field(request, cell);
      switch (field.kind) {
        case Field::Kind::kNumber:
          fields.push_back(shortest_text(field.number));
          break;
        case Field::Kind::kText:
          fields.push_back(field.text);
          break;
        case Field::Kind::kNone:
          fields.emplace_back();
          break;
      }
    }
    append_row(out, fields);
  }
  return out;
}

}  // namespace bonferroni::cli
