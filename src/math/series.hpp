// The series logarithm and exponential, summed term by term until the sum
// stops changing, each showing its partial sums as a progress line.
#pragma once


#include "math/counted.hpp"
#include "math/locations.hpp"

namespace bonferroni {

struct Runtime;

// ln 10 to ten digits, added once per decade taken off the logarithm's argument.
inline constexpr double kLn10 = 2.302585093;
inline constexpr double kLogUpperBound = 10;
// The single-precision number nearest 0.1, slightly above the double 0.1.
inline constexpr double kLogLowerBound = 0.100000001490116119384765625;
// ln x for x > 0; leaves columns 1 to 30 of the cursor's row blank, the cursor
// at column 1. The count is the number of terms (LOG texts).
Counted series_log_counted(Runtime& rt, double x);
double series_log(Runtime& rt, double x);

// e^x; leaves the last EXP text on its row and the cursor at column 1 of the
// next row. Raises Overflow at kExpSeriesLocation (21), the one place whose
// Overflow the program recovers from, when the sum passes the double range.
// The count is the number of terms (EXP texts).
Counted series_exp_counted(Runtime& rt, double x);
double series_exp(Runtime& rt, double x);

}  // namespace bonferroni
