// A statistic's line read as a table of critical values, from the tables'
// rows of the option table (command/option_table.cpp).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tables/request.hpp"

namespace bonferroni::cli {

// A request, or the text that answers --help or --version.
struct Parsed {
  std::optional<Request> request;
  std::string answer;
};

// The arguments after the program's name. Throws UsageError.
Parsed parse_table_command_line(const std::vector<std::string>& args);

}  // namespace bonferroni::cli
