/*
 * Appends a field as it stands unless it holds the separator, a quote, CR or LF; then a"b goes out
 * as "a""b".
 */
#include "command/csv_writer.hpp"

namespace bonferroni::cli {

bool csv_needs_quotes(std::string_view text, char separator) {
  for (const char c : text) {
    if (c == separator || c == '"' || c == '\r' || c == '\n') return true;
  }
  return false;
}

void append_csv_field(std::string& out, std::string_view text, char separator) {
  if (!csv_needs_quotes(text, separator)) {
    out += text;
    return;
  }
  out += '"';
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace bonferroni::cli
