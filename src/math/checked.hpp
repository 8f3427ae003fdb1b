// Arithmetic of the distribution routines that raises the run-time errors of
// the step it belongs to: a stored value outside the double range or an invalid
// operation is Overflow, a division of a non-zero value by zero is Division by
// zero, and a signed 16-bit counter that leaves its range is Overflow.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "runtime/errors.hpp"

namespace bonferroni {

inline double checked(Runtime& rt, double value) {
  if (!std::isfinite(value)) raise_error(rt, kOverflowError);
  return value;
}

// 0 / 0 is an invalid operation (Overflow); any other division by 0 is its own error.
inline double checked_divide(Runtime& rt, double dividend, double divisor) {
  if (divisor == 0 && dividend != 0) raise_error(rt, kDivisionByZero);
  return checked(rt, dividend / divisor);
}

inline void count_by(Runtime& rt, std::int16_t& counter, int change) {
  const int next = counter + change;
  if (next < std::numeric_limits<std::int16_t>::min() ||
      next > std::numeric_limits<std::int16_t>::max()) {
    raise_error(rt, kOverflowError);
  }
  counter = static_cast<std::int16_t>(next);
}

}  // namespace bonferroni
