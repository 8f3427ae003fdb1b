// Random bytes as the values of a decision, read as plain numbers and as a
// table (CSV, or TSV when the header has tabs): nothing may crash, every
// value read is a taken p-value or missing, every record stays inside the
// text, and every refusal is one line without a control byte.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "decisions/decision_input.hpp"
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

void check_table(std::string_view bytes) {
  try {
    const cli::InputTable table{std::string(bytes)};
    if (table.header().empty() || table.rows() > bytes.size()) std::abort();
    for (std::size_t row = 0; row < table.rows(); ++row) {
      const std::string_view text = table.row_text(row);
      if (text.data() < table.header_text().data() || text.size() > bytes.size()) std::abort();
      if (table.field(row, 0).size() > text.size()) std::abort();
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
