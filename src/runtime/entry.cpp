// The prompted entry with its "Redo from start" retry, and the line entry.
#include "runtime/entry.hpp"

#include <optional>

#include "runtime/errors.hpp"
#include "runtime/line_editor.hpp"
#include "runtime/number_parse.hpp"
#include "runtime/runtime.hpp"

namespace bonferroni {
namespace {

constexpr std::string_view kRedoText = "Redo from start";

// The items of one typed line, or nothing when the line does not fit the
// request; a number that cannot be read leaves its error in `error`.
std::optional<std::vector<EntryValue>> read_items(std::string_view line,
                                                  const std::vector<EntryItemKind>& items,
                                                  std::int16_t& error) {
  std::vector<EntryValue> values;
  std::size_t position = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i] == EntryItemKind::kNumberItem) {
      const ParsedNumber number = parse_number(line, position);
      if (number.error != 0) {
        error = number.error;
        return std::nullopt;
      }
      values.emplace_back(number.value);
      position = number.position;
    } else {
      ParsedText text = parse_text_item(line, position);
      values.emplace_back(std::move(text.value));
      position = text.position;
    }
    const bool last = i + 1 == items.size();
    if (last) {
      if (position != line.size()) return std::nullopt;
    } else {
      if (position >= line.size() || line[position] != ',') return std::nullopt;
      ++position;
    }
  }
  return values;
}

}  // namespace

std::vector<EntryValue> prompted_entry(Runtime& rt, const EntryRequest& request) {
  Console& console = rt.console;
  for (;;) {
    console.write_text(request.prompt);
    if (request.question_mark) console.write_text("? ");
    const std::string line = edit_line(rt);
    if (!request.stay_on_line) console.end_line();
    std::int16_t error = 0;
    if (auto values = read_items(line, request.items, error)) return std::move(*values);
    if (error != 0) {
      console.end_line();
      console.write_text(error_message(error));
    }
    console.end_line();
    console.write_text(kRedoText);
    console.end_line();
  }
}

std::string line_entry(Runtime& rt, std::string_view prompt, bool stay_on_line) {
  rt.console.write_text(prompt);
  std::string line = edit_line(rt);
  if (!stay_on_line) rt.console.end_line();
  return line;
}

}  // namespace bonferroni
