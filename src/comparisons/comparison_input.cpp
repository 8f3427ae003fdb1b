/*
 * Reads a table's text whole, from a file or from standard input, then picks out the columns the
 * options name. The vectors it returns are parallel: index i in each that is filled belongs to
 * data row i, so nothing may be skipped in one alone.
 */
#include "comparisons/comparison_input.hpp"

#include <limits>
#include <string_view>

#include "command/input_bytes.hpp"
#include "command/input_file.hpp"
#include "command/input_values.hpp"
#include "command/usage_error.hpp"

namespace bonferroni::cli {
namespace {

constexpr double kLargest = std::numeric_limits<double>::max();

// The table's whole text; the header is looked at only once it is all there.
std::string table_text(const std::string& input, std::istream* in) {
  const LineSink nothing = [](std::string_view, std::size_t) {};
  if (input == "-") {
    if (in == nullptr) throw UsageError("--input: \"-\" needs standard input; accepted: a file to read");
    return read_input_text(in->rdbuf(), "standard input", kDefaultMaxLine, true, nothing).text;
  }
  return read_input_file(input, kDefaultMaxLine, nothing).text;
}

std::vector<double> column_values(const InputTable& table, std::string_view option, const std::string& name,
                                  ValueRule rule) {
  // The rule is a copy, so the change does not reach the caller's.
  rule.takes_missing = false;  // every row is a comparison
  return table.values(table.column(option, name), rule);
}

}  // namespace

ComparisonColumns read_comparison_table(const OptionTexts& texts, std::istream* in) {
  const InputTable table(table_text(texts.input, in));
  // A table with a header alone is refused here, before its columns are looked up.
  if (table.rows() == 0) throw InputError("--input " + quoted_given(texts.input) + ": no rows; accepted: a comparison a row");
  ComparisonColumns columns;
  const ValueRule finite{"finite numbers", -kLargest, kLargest};
  // A t column takes precedence: the estimate and error columns are then not read.
  if (!texts.t_values.empty()) {
    columns.t_values = column_values(table, "--t", texts.t_values, {"finite t values", -kLargest, kLargest});
  } else {
    columns.estimates = column_values(table, "--estimate", texts.estimate, finite);
    // denorm_min is the smallest double above 0, which makes an inclusive lower end mean "above
    // 0".
    columns.errors = column_values(table, "--se", texts.se,
                                   {"standard errors above 0", std::numeric_limits<double>::denorm_min(), kLargest});
  }
  if (!texts.label.empty()) {
    const std::size_t column = table.column("--label", texts.label);
    for (std::size_t row = 0; row < table.rows(); ++row) columns.labels.push_back(table.field(row, column));
  }
  return columns;
}

}  // namespace bonferroni::cli
