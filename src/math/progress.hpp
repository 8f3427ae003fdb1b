// ProgressLine: a converging series shown in place on the cursor's row, its
// 4-character label and the partial sum rewritten from column 1 before every
// term.
#pragma once

#include <cstdint>
#include <string_view>

namespace bonferroni {

struct Runtime;

inline constexpr std::string_view kLogLabel = "LOG ";
inline constexpr std::string_view kExpLabel = "EXP ";
inline constexpr std::string_view kSumLabel = "SUM ";
// Covers the widest progress text: a label, a sign, 16 digits with point and
// exponent, and the blank after the number.
inline constexpr std::int16_t kProgressBlankWidth = 30;

// The label and the value as a plain real item, then back to column 1.
void show_progress(Runtime& rt, std::string_view label, double value);
// Blanks columns 1 to 30 of the row, leaving the cursor at column 1.
void erase_progress(Runtime& rt);

}  // namespace bonferroni
