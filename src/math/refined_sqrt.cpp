/*
 * Starts from the library's root s and twice replaces it with the mean of s and x / s,
 * range-checking only the final value.
 */
#include "math/refined_sqrt.hpp"

#include <cmath>

#include "runtime/runtime.hpp"
#include "math/checked.hpp"
#include "math/locations.hpp"

namespace bonferroni {

double refined_sqrt(Runtime& rt, double x) {
  const CalledRoutine routine(rt);
  begin_step(rt, kRefinedSqrtLocation);
  if (x < 0) raise_error(rt, kOverflowError);
  double s = std::sqrt(x);
  s = (checked_divide(rt, x, s) + s) / 2;
  s = (checked_divide(rt, x, s) + s) / 2;
  return checked(rt, s);
}

}  // namespace bonferroni
