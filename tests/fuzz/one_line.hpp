// What every refusal the fuzz targets meet must be: one line, without a
// control byte (C0 or DEL) that could reach the terminal.
#pragma once

#include <string_view>

namespace bonferroni::fuzz {

inline bool one_line(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return false;
  }
  return true;
}

}  // namespace bonferroni::fuzz
