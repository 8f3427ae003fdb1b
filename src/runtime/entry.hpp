// Keyboard entry: the prompted entry with its retry, and the line entry. The
// line editor (line_editor.hpp) reads the keys, the item readers
// (number_parse.hpp) the answers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace bonferroni {

struct Runtime;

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

}  // namespace bonferroni
