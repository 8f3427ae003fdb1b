// Shell completion scripts for bash, zsh and fish, made from the command
// line's own option table: every option it takes, and the words of the values
// that are a fixed set (statistics, methods, forms, tails), so a script cannot
// name an option the parser does not know or miss one it does.
#pragma once

#include <string>
#include <string_view>

namespace CLI {
class App;
}

namespace bonferroni::cli {

// The script for `shell` (bash, zsh or fish). Throws UsageError for another.
std::string completion_script(const CLI::App& app, std::string_view shell);

}  // namespace bonferroni::cli
