/*
 * Inverts a falling tail function by trial, with one tail evaluation per pass deciding both the
 * next value and the next step.
 */
#include "math/halving_search.hpp"

#include <algorithm>
#include <cmath>

#include "runtime/runtime.hpp"
#include "math/checked.hpp"

namespace bonferroni {

Counted halving_search(Runtime& rt, double start, const TailFunction& tail, double p,
                       std::uint16_t pass_location) {
  // At p = 0.05 the fixed 1e-7 applies; at p = 0.001 the relative bound of 2e-8 does.
  const double tolerance = std::min(kSearchTolerance, kRelativeTolerance * p);
  double value = start;
  double step = start;
  std::int16_t increases = 0;
  int passes = 0;
  for (;;) {
    begin_step(rt, pass_location);
    ++passes;
    const double probability = tail(value);
    if (std::fabs(probability - p) < tolerance) break;
    double next;
    if (probability > p) {
      // The counter stops rising at the limit, so a long climb cannot overflow its 16 bits.
      if (increases >= kIncreasesBeforeDoubling) {
        step = checked(rt, step * 2);
      } else {
        count_by(rt, increases, 1);
      }
      next = checked(rt, value + step);
    } else {
      increases = 0;
      // Halving before stepping back keeps the value at least as large as the step, hence
      // positive: from 4 with step 4 it goes to 2 with step 2.
      step = step / 2;
      next = value - step;
    }
    // A step too small to move the value: the value is as close as doubles get.
    if (next == value) break;
    value = next;
  }
  return {value, passes};
}

}  // namespace bonferroni
