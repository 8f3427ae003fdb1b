// Shell completion scripts for bash, zsh and fish, made from the commands' own
// option tables: every option each command takes, and the words of the values
// that are a fixed set (statistics, methods, forms, tails), so a script cannot
// name an option a parser does not know or miss one it does.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;
}

namespace bonferroni::cli {

// The option tables the parsers read: the tables' (a statistic alone, and
// everything before the first operand), a statistic's with observations, and
// adjust's, with the names a decision's --method takes.
struct CompletedCommands {
  const CLI::App& tables;
  const CLI::App& observed;
  const CLI::App& adjust;
  std::string adjust_name;                    // the command's word: "adjust"
  std::vector<std::string> decision_methods;  // "bonferroni", ..., "all"
};

// The script for `shell` (bash, zsh or fish). Throws UsageError for another.
std::string completion_script(const CompletedCommands& commands, std::string_view shell);
// The same, for every command of the option table (command/option_table.cpp).
std::string completion_script(std::string_view shell);

}  // namespace bonferroni::cli
