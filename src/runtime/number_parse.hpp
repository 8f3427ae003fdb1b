// The readers of answer items: numbers (decimal, hexadecimal and octal forms
// with their type marks) and texts (quoted or up to the next comma).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace bonferroni {

struct Runtime;

// The readers stop after the item and the blanks behind it. A number that
// cannot be read has `error` 6 (Overflow) or 13 (Type mismatch), else 0.
struct ParsedNumber {
  double value = 0;
  std::size_t position = 0;
  std::int16_t error = 0;
};
struct ParsedText {
  std::string value;
  std::size_t position = 0;
};

ParsedNumber parse_number(std::string_view line, std::size_t position);
ParsedText parse_text_item(std::string_view line, std::size_t position);
// The number at the start of `text` (0 when it starts with none); its failures
// are raised as run-time errors.
double number_value(Runtime& rt, std::string_view text);

}  // namespace bonferroni
