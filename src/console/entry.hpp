// Keyboard entry: the prompted entry with its retry, the line entry, the line
// editor, and the readers of number and text items.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace bonferroni {

struct Runtime;

inline constexpr std::size_t kMaxEntryLength = 255;

enum class EntryItemKind : std::uint8_t { kNumberItem, kTextItem };

struct EntryRequest {
  std::string_view prompt;
  bool question_mark = true;
  bool stay_on_line = false;
  std::vector<EntryItemKind> items;
};

// One value per item: a double for a number item, a text for a text item.
using EntryValue = std::variant<double, std::string>;

std::vector<EntryValue> prompted_entry(Runtime& rt, const EntryRequest& request);
std::string line_entry(Runtime& rt, std::string_view prompt, bool stay_on_line);
std::string edit_line(Runtime& rt);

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
