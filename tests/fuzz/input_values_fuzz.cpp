// Random bytes as the values of a decision, read as plain numbers and as a
// table (CSV, or TSV when the header has tabs): nothing may crash, every
// value read is a taken p-value or missing, every record stays inside the
// text, every refusal is one line without a control byte, and every field the
// reader takes, written back by the one CSV writer, reads again the same.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "command/csv_writer.hpp"
#include "command/input_values.hpp"
#include "fuzz/one_line.hpp"

namespace bonferroni {
namespace {

const cli::ValueRule kRule{"p-values from 0 to 1", 0, 1};

void check_message(const cli::InputError& error) {
  if (!fuzz::one_line(error.what())) std::abort();
}

void check_values(const std::vector<double>& values) {
  for (const double value : values) {
    if (!std::isnan(value) && !(value >= 0 && value <= 1)) std::abort();
  }
}

void check_plain(std::string_view bytes) {
  std::vector<double> values;
  try {
    cli::read_plain(bytes, kRule, "line", 1, values);
    check_values(values);
    if (values.size() > bytes.size()) std::abort();
  } catch (const cli::InputError& error) {
    check_message(error);
  }
}

// The field written alone in a row of a new table, with a value after it so
// that an empty field still makes a row.
void check_round_trip(const std::string& field, char separator) {
  std::string text = std::string("h") + separator + "p\n";
  cli::append_csv_field(text, field, separator);
  text += separator;
  text += "0\n";
  const cli::InputTable again{text};
  if (again.rows() != 1 || again.field(0, 0) != field) std::abort();
}

void check_table(std::string_view bytes) {
  try {
    const cli::InputTable table{std::string(bytes)};
    if (table.header().empty() || table.rows() > bytes.size()) std::abort();
    for (std::size_t row = 0; row < table.rows(); ++row) {
      const std::string_view text = table.row_text(row);
      if (text.data() < table.header_text().data() || text.size() > bytes.size()) std::abort();
      if (table.field(row, 0).size() > text.size()) std::abort();
    }
    constexpr std::size_t kRowsWrittenBack = 4;
    for (std::size_t row = 0; row < std::min(table.rows(), kRowsWrittenBack); ++row) {
      for (std::size_t column = 0; column < table.header().size(); ++column) {
        check_round_trip(table.field(row, column), table.separator());
      }
    }
    check_values(table.values(table.column("--column", "1"), kRule));
  } catch (const cli::InputError& error) {
    check_message(error);
  }
}

}  // namespace
}  // namespace bonferroni

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  bonferroni::check_plain(bytes);
  bonferroni::check_table(bytes);
  return 0;
}
