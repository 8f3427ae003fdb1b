// CSV: one header row, then one row per cell; plain numbers at full precision,
// an empty field where a cell has no value.
#include "tables/forms.hpp"
#include "command/csv_writer.hpp"
#include "command/answer_numbers.hpp"

namespace bonferroni::cli {
namespace {

std::string csv_head(const std::vector<Column>& columns) {
  std::string out;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i > 0) out += ',';
    append_csv_field(out, columns[i].key);
  }
  return out + '\n';
}

void append_csv_row(std::string& out, const Request& request, const std::vector<Column>& columns, const Cell& cell,
                    std::size_t) {
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i > 0) out += ',';
    const CellField field = columns[i].field(request, cell);
    switch (field.kind) {
      case CellField::Kind::kNumber:
        append_csv_field(out, shortest_text(field.number));
        break;
      case CellField::Kind::kText:
        append_csv_field(out, field.text);
        break;
      case CellField::Kind::kNone:
        break;
    }
  }
  out += '\n';
}

}  // namespace

const RowForm kCsvForm{csv_head, append_csv_row, ""};

}  // namespace bonferroni::cli
