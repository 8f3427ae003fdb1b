#include "math/progress.hpp"

#include <optional>
#include <string>

#include "console/number_text.hpp"
#include "console/print.hpp"
#include "console/runtime.hpp"

namespace bonferroni {

void show_progress(Runtime& rt, std::string_view label, double value) {
  // The plain print list of the label and the real item, each with the
  // continue mark. This is the hottest write of the program (once before
  // every series term), so when both texts fit the rest of the row, which is
  // when the print list would write them straight on, they go in one run.
  NumberText number = plain_number_text(value);
  number.append(' ');
  Console& console = rt.console;
  const std::size_t room = static_cast<std::size_t>(kPendingWrapColumn - console.cursor_column);
  if (label.size() + number.size <= room) {
    console.put_row_text(label);
    console.put_row_text(number.view());
  } else {
    PrintStatement statement;
    print_item(rt, statement, label, ItemEnd::kContinue);
    print_item(rt, statement, std::string_view(number.view()), ItemEnd::kContinue);
  }
  locate(rt, std::nullopt, 1);
}

void erase_progress(Runtime& rt) {
  const std::string blanks = space_text(rt, kProgressBlankWidth);
  print_continued(rt, std::string_view(blanks));
  locate(rt, std::nullopt, rt.console.current_column() - kProgressBlankWidth);
}

}  // namespace bonferroni
