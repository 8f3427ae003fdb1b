// pairwise's comparisons from a CSV (or TSV) table with a header row: --input
// names the file (- for standard input), and --estimate, --se, --t and
// --label name its columns, by name or 1-based number.
#pragma once

#include <istream>
#include <string>
#include <vector>

#include "command/option_table.hpp"

namespace bonferroni::cli {

struct ComparisonColumns {
  std::vector<double> estimates;  // with --estimate and --se
  std::vector<double> errors;
  std::vector<double> t_values;   // with --t
  std::vector<std::string> labels;  // with --label; else empty
};

// Reads the columns the options name, one comparison per row; a missing
// value is refused. Throws InputError (the table,
// its fields) or UsageError (the options).
ComparisonColumns read_comparison_table(const OptionTexts& texts, std::istream* in);

}  // namespace bonferroni::cli
