// The lines of bonferroni tukey, dunnett and pairwise, read from their rows of
// the option table (command/option_table.cpp).
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "comparisons/comparison_request.hpp"

namespace bonferroni::cli {

// A request, or the text that answers --help or --version.
struct ParsedComparison {
  std::optional<ComparisonRequest> request;
  std::string answer;
};

// The arguments of `command` (kTukey, kDunnett or kPairwise) after its word;
// `in` is read where pairwise's --input is "-". Throws UsageError, and
// InputError for a table that is not taken.
ParsedComparison parse_comparison_command_line(Command command, const std::vector<std::string>& args,
                                               std::istream* in = nullptr);

}  // namespace bonferroni::cli
