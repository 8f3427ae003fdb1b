// ProgressLine: a converging series shown in place on the cursor's row, its
// 4-character label and the partial sum rewritten from column 1 before every
// term.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/number_text.hpp"
#include "runtime/runtime.hpp"

namespace bonferroni {

inline constexpr std::string_view kLogLabel = "LOG ";
inline constexpr std::string_view kExpLabel = "EXP ";
inline constexpr std::string_view kSumLabel = "SUM ";
// Covers the widest progress text: a label, a sign, 16 digits with point and
// exponent, and the blank after the number.
inline constexpr std::int16_t kProgressBlankWidth = 30;

// The label and the value as items of the plain print list, each with the
// continue mark, then `locate` to column 1.
void show_progress_by_print_list(Runtime& rt, std::string_view label, double value);

// The label and the value as a plain real item, then back to column 1. This is
// the hottest write of the program, once before every series term. When the
// longest text fits the rest of the row, the print list writes both items
// straight on, so the console takes them as one progress text; a locate with
// only column 1 given cannot fail, so it is the column set to 1.
inline void show_progress(Runtime& rt, std::string_view label, double value) {
  Console& console = rt.console;
  constexpr int kLongest = 4 + kMostPlainRealText + 1;
  if (label.size() == 4 && console.cursor_column + kLongest <= kPendingWrapColumn) {
    console.put_progress(label, value);
    console.cursor_column = 1;
    return;
  }
  show_progress_by_print_list(rt, label, value);
}
// Blanks columns 1 to 30 of the row, leaving the cursor at column 1.
void erase_progress(Runtime& rt);

}  // namespace bonferroni
