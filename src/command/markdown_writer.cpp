/*
 * Puts a backslash before each bar, which would otherwise end the cell: a|b becomes a\|b.
 */
#include "command/markdown_writer.hpp"

namespace bonferroni::cli {

std::string markdown_cell(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    if (c == '|') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

}  // namespace bonferroni::cli
