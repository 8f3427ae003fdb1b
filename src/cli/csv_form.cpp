// CSV: one header row, then one row per cell; plain numbers at full precision,
// an empty field where a cell has no value.
#include "cli/forms.hpp"
#include "cli/number_form.hpp"

namespace bonferroni::cli {
namespace {

// Whether a field needs quotes. One pass over the field: find_first_of
// searches the four characters once for every character of the field.
bool needs_quotes(std::string_view text) {
  for (const char c : text) {
    if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
  }
  return false;
}

// Quoted, with quotes doubled, only when the field needs it.
void append_field(std::string& out, std::string_view text) {
  if (!needs_quotes(text)) {
    out += text;
    return;
  }
  out += '"';
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

std::string csv_head(const std::vector<Column>& columns) {
  std::string out;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i > 0) out += ',';
    append_field(out, columns[i].key);
  }
  return out + '\n';
}

void append_csv_row(std::string& out, const Request& request, const std::vector<Column>& columns, const Cell& cell,
                    std::size_t) {
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i > 0) out += ',';
    const Field field = columns[i].field(request, cell);
    switch (field.kind) {
      case Field::Kind::kNumber:
        append_field(out, shortest_text(field.number));
        break;
      case Field::Kind::kText:
        append_field(out, field.text);
        break;
      case Field::Kind::kNone:
        break;
    }
  }
  out += '\n';
}

}  // namespace

const RowForm kCsvForm{csv_head, append_csv_row, ""};

}  // namespace bonferroni::cli
