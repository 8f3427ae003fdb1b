/*
 * Writes a progress text through the general print list, and blanks it again, with the cursor put
 * back so that the next output overwrites the same place.
 */
#include "math/progress.hpp"

#include <optional>
#include <string>

#include "runtime/print.hpp"
#include "runtime/runtime.hpp"

namespace bonferroni {

void show_progress_by_print_list(Runtime& rt, std::string_view label, double value) {
  PrintStatement statement;
  print_item(rt, statement, label, ItemEnd::kContinue);
  print_item(rt, statement, value, ItemEnd::kContinue);
  locate(rt, std::nullopt, 1);
}

void erase_progress(Runtime& rt) {
  const std::string blanks = space_text(rt, kProgressBlankWidth);
  print_continued(rt, std::string_view(blanks));
  // Steps back by the width just printed: blanks begun at column 1 leave the cursor at 31, and it
  // returns to 1.
  locate(rt, std::nullopt, rt.console.current_column() - kProgressBlankWidth);
}

}  // namespace bonferroni
