// Shell completion scripts for bash, zsh and fish, made from the commands' own
// option tables: every option each command takes, and the words of the values
// that are a fixed set (statistics, methods, forms, tails), so a script cannot
// name an option a parser does not know or miss one it does.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bonferroni::cli {

// One option as a shell sees it.
struct CompletedOption {
  std::vector<std::string> names;   // "--alpha", "-a"
  std::string description;
  std::string value_name;           // "LIST", "FILE" (a path), "DEST" (--printer's); empty for a flag
  std::vector<std::string> values;  // a fixed set (LIST: a comma list of them), or empty for a value to type
  bool takes_value() const { return !value_name.empty(); }
};
using CompletedOptions = std::vector<CompletedOption>;

// A command chosen by its first word, and what follows it.
struct FirstWordCommand {
  std::string word;                     // "adjust"
  CompletedOptions options;             // in its --help's order
  std::vector<std::string> statistics;  // its second word, a statistic; empty when it takes none
  std::string operands;                 // what its operands are ("p-value"); empty for none
};

// What the command line takes: a statistic's line (its tables' options, and
// those of its observations, which make it a decision) and the commands with
// a first word of their own.
struct CompletedCommands {
  std::vector<std::string> statistics;  // "z", "t", ..., "chisq"
  CompletedOptions tables;
  CompletedOptions observed;
  std::vector<FirstWordCommand> commands;
};

// The script for `shell` (bash, zsh or fish). Throws UsageError for another.
std::string completion_script(const CompletedCommands& commands, std::string_view shell);
// The same, for every command of the option table (command/option_table.cpp).
std::string completion_script(std::string_view shell);

}  // namespace bonferroni::cli
