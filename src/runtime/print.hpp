// Print statements to the screen or the printer: plain items with the fit rule
// and the continue mark, tab and space items, line ends, and the screen
// statements (locate, page set-up) and the bell. Picture statements are in
// picture.hpp.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "runtime/number_text.hpp"
#include "runtime/picture_format.hpp"

namespace bonferroni {

struct Runtime;

enum class Destination : std::uint8_t { kScreen, kPrinter };

// A text item (code page 437 bytes) or a number item.
using Item = std::variant<std::string_view, double, std::int16_t, std::int32_t>;

// The number a number item holds; none for a text item.
std::optional<NumberItem> number_of(const Item& item);

struct PrintStatement {
  Destination destination = Destination::kScreen;
  std::optional<PictureFormat> picture;  // set by begin_picture
};

// How an item leaves its statement: with the continue mark (the next item or
// statement goes on behind it) or as the statement's last, which ends the line.
enum class ItemEnd : std::uint8_t { kContinue, kEndLine };

void print_item(Runtime& rt, PrintStatement& statement, const Item& item, ItemEnd end);
// Statements of their own to the screen: one item that ends the line, one item
// with the continue mark, and no item at all, which only ends the line.
void print_line(Runtime& rt, const Item& item);
void print_continued(Runtime& rt, const Item& item);
void print_empty_line(Runtime& rt);
// A statement to the screen of a tab to column `n` and one item that ends the line.
void print_line_from(Runtime& rt, std::int16_t n, const Item& item);
void tab_to(Runtime& rt, PrintStatement& statement, std::int16_t n);
// n spaces; a negative count raises error 5.
std::string space_text(Runtime& rt, std::int16_t n);

// What a statement writes lands through these, on the statement's device.
void destination_write(Runtime& rt, Destination destination, std::string_view text);
void destination_end_line(Runtime& rt, Destination destination);
// The column the next character goes to, 1..81 (81: no room left on the line).
int destination_column(Runtime& rt, Destination destination);

// Screen statements. Omitted arguments keep what they name; values out of range
// raise error 5 and leave the cursor where it is.
void locate(Runtime& rt, std::optional<int> row, std::optional<int> column,
            std::optional<int> visible = std::nullopt);
void select_text_page(Runtime& rt);
void beep(Runtime& rt);

}  // namespace bonferroni
