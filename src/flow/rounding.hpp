// Rounding a typed value to a whole number, ties to even, as the reports show
// it; a value out of the integer's range raises Overflow.
#pragma once

#include <cstdint>

namespace bonferroni {

struct Runtime;

std::int16_t round_to_short(Runtime& rt, double value);
std::int32_t round_to_long(Runtime& rt, double value);

}  // namespace bonferroni
