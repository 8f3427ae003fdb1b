#include "math/progress.hpp"

#include <optional>
#include <string>

#include "console/print.hpp"
#include "console/runtime.hpp"

namespace bonferroni {

void show_progress(Runtime& rt, std::string_view label, double value) {
  PrintStatement statement;
  print_item(rt, statement, label, false);
  print_item(rt, statement, value, false);
  locate(rt, std::nullopt, 1);
}

void erase_progress(Runtime& rt) {
  PrintStatement statement;
  const std::string blanks = space_text(rt, kProgressBlankWidth);
  print_item(rt, statement, std::string_view(blanks), false);
  locate(rt, std::nullopt, rt.console.current_column() - kProgressBlankWidth);
}

}  // namespace bonferroni
