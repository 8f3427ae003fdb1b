/*
 * Sends plain items, tabs and line ends to the screen or the printer, and sets the screen's cursor
 * and text page. Items become text, pass the fit rule, which may end the current line first, and
 * reach the device through destination_write and destination_end_line. The column is read from the
 * device each time and not kept in the statement, so a statement carries on where the one before
 * it stopped.
 */
#include "runtime/print.hpp"

#include <algorithm>
#include <type_traits>

#include "runtime/errors.hpp"
#include "runtime/printer.hpp"
#include "runtime/runtime.hpp"

namespace bonferroni {

void destination_write(Runtime& rt, Destination destination, std::string_view text) {
  if (destination == Destination::kScreen) {
    rt.console.write_text(text);
    return;
  }
  for (char c : text) printer_write_char(rt, static_cast<std::uint8_t>(c));
}

void destination_end_line(Runtime& rt, Destination destination) {
  if (destination == Destination::kScreen) {
    rt.console.end_line();
  } else {
    printer_end_line(rt);
  }
}

// The number keeps its own type, so a short integer stays short. An empty result means the item is
// a text, which is why callers can then take the string_view without a check.
std::optional<NumberItem> number_of(const Item& item) {
  return std::visit(
      [](auto value) -> std::optional<NumberItem> {
        if constexpr (std::is_same_v<decltype(value), std::string_view>) {
          return std::nullopt;
        } else {
          return NumberItem{value};
        }
      },
      item);
}

int destination_column(Runtime& rt, Destination destination) {
  if (destination == Destination::kScreen) return rt.console.cursor_column;
  // The printer counts characters already on the line, from 0, while the screen's column is the
  // next position, from 1.
  return rt.printer.printer_column + 1;
}

namespace {

constexpr int kLineWidth = 80;  // the screen's and the printer's

void write_plain_text(Runtime& rt, Destination destination, std::string_view text, ItemEnd end) {
  const int column = destination_column(rt, destination);
  // At column 75 six places are left, so a text of 6 stays and one of 7 moves to a new line. At
  // column 1 a new line would gain nothing, so even a text longer than the line is written there.
  if (column != 1 && static_cast<int>(text.size()) > kLineWidth - column + 1) {
    destination_end_line(rt, destination);
  }
  destination_write(rt, destination, text);
  if (end == ItemEnd::kEndLine) destination_end_line(rt, destination);
}

}  // namespace

void print_item(Runtime& rt, PrintStatement& statement, const Item& item, ItemEnd end) {
  if (const auto number = number_of(item)) {
    NumberText text = plain_number_text(*number);
    // The trailing space is added before the fit rule and counts towards it: 5 becomes " 5 " and
    // needs three places.
    text.append(' ');
    write_plain_text(rt, statement.destination, text.view(), end);
  } else {
    write_plain_text(rt, statement.destination, std::get<std::string_view>(item), end);
  }
  if (end == ItemEnd::kEndLine) statement.picture.reset();
}

void print_line(Runtime& rt, const Item& item) {
  PrintStatement statement;
  print_item(rt, statement, item, ItemEnd::kEndLine);
}

void print_continued(Runtime& rt, const Item& item) {
  PrintStatement statement;
  print_item(rt, statement, item, ItemEnd::kContinue);
}

// An empty text never exceeds the room left, even at column 81, so exactly one line end is sent.
void print_empty_line(Runtime& rt) { print_line(rt, std::string_view()); }

void print_line_from(Runtime& rt, std::int16_t n, const Item& item) {
  PrintStatement statement;
  tab_to(rt, statement, n);
  print_item(rt, statement, item, ItemEnd::kEndLine);
}

void tab_to(Runtime& rt, PrintStatement& statement, std::int16_t n) {
  // Columns below 1 count as 1 and those above 80 wrap round: 80 stays 80, 81 becomes 1 and 100
  // becomes 20.
  const int target = (std::max<int>(n, 1) - 1) % kLineWidth + 1;
  int column = destination_column(rt, statement.destination);
  // A tab never moves back on the same line. Column 81 lies beyond every target, so a full line is
  // always ended first.
  if (column > target) {
    destination_end_line(rt, statement.destination);
    column = 1;
  }
  destination_write(rt, statement.destination, std::string(target - column, ' '));
}

std::string space_text(Runtime& rt, std::int16_t n) {
  // Must come before the cast, which would turn a negative count into a huge size.
  if (n < 0) raise_error(rt, kIllegalFunctionCall);
  return std::string(static_cast<std::size_t>(n), ' ');
}

void locate(Runtime& rt, std::optional<int> row, std::optional<int> column,
            std::optional<int> visible) {
  Console& console = rt.console;
  // While the key line is shown, the rows below kScrollBottomRow are out of range.
  const int last_row = console.key_line_shown ? kScrollBottomRow : kScreenRows;
  // All three arguments are checked before any is stored, so one bad value leaves row, column and
  // visibility unchanged.
  if ((row && (*row < 1 || *row > last_row)) || (column && (*column < 1 || *column > 80)) ||
      (visible && *visible != 0 && *visible != 1)) {
    raise_error(rt, kIllegalFunctionCall);
  }
  if (row) console.cursor_row = *row;
  if (column) console.cursor_column = *column;
  if (visible) console.cursor_visible = *visible == 1;
}

void select_text_page(Runtime& rt) {
  Console& console = rt.console;
  // Clears the screen only when the page is not yet selected; a repeated call keeps what is shown.
  if (console.text_page_selected) return;
  console.text_page_selected = true;
  console.clear_screen();
}

void beep(Runtime& rt) {
  // The tune always finishes before play_tune returns, so nothing sounds now.
  rt.console.refresh();
  rt.platform.bell();
}

}  // namespace bonferroni
