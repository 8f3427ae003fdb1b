/*
 * Appends JSON values to the caller's string; a number that is not finite goes out quoted, since
 * JSON has no literal for it.
 */
#include "command/json_writer.hpp"

#include <cmath>
#include <cstdio>

#include "command/answer_numbers.hpp"

namespace bonferroni::cli {

void append_json_string(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  out += '"';
}

void append_json_number(std::string& out, double value) {
  if (std::isfinite(value)) {
    append_shortest_text(out, value);
  } else {
    append_json_string(out, shortest_text(value));
  }
}

}  // namespace bonferroni::cli
