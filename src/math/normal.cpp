#include "math/normal.hpp"

#include "runtime/runtime.hpp"
#include "math/checked.hpp"
#include "math/halving_search.hpp"
#include "math/locations.hpp"
#include "math/series.hpp"

namespace bonferroni {

double normal_two_tail(Runtime& rt, double z) {
  const CalledRoutine routine(rt);
  begin_step(rt, kNormalTailLocation);
  const auto [factor, b1, b2, b3, b4, b5] = kNormalTailCoefficients;
  const double t = checked_divide(rt, 1, factor * z + 1);
  // Stored before the exponential takes it: a square past the double range is
  // this step's Overflow, not the exponential's.
  const double x = checked(rt, (-z) * z / 2);
  const double e = series_exp(rt, x);
  return (kTwoOverRootTwoPi * e * t) * ((((b5 * t + b4) * t + b3) * t + b2) * t + b1);
}

Counted find_critical_z_counted(Runtime& rt, double p) {
  begin_step(rt, kZSearchLocation);
  const double start = series_log(rt, checked_divide(rt, 1, p));
  return halving_search(
      rt, start, [&rt](double z) { return normal_two_tail(rt, z); }, p, kZSearchPassLocation);
}

double find_critical_z(Runtime& rt, double p) { return find_critical_z_counted(rt, p).value; }

}  // namespace bonferroni
