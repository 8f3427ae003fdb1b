/*
 * Raises the argument until Stirling's formula is accurate enough, gathering the factors passed on
 * the way, and takes their logarithm off the result.
 */
#include "math/log_gamma.hpp"

#include "runtime/runtime.hpp"
#include "math/checked.hpp"
#include "math/locations.hpp"
#include "math/series.hpp"

namespace bonferroni {

double log_gamma(Runtime& rt, double x) {
  const CalledRoutine routine(rt);
  begin_step(rt, kLogGammaStartLocation);
  double z = x;
  double g = 1;
  begin_step(rt, kLogGammaRaiseLocation);
  // For x = 12 the loop leaves z = 14 and g = 12 x 13 = 156, as Gamma(12) = Gamma(14) / 156. Above
  // 13 it does not run, and g = 1.
  while (z <= kStirlingThreshold) {
    begin_step(rt, kLogGammaRaiseLocation);
    g = checked(rt, g * z);
    z = z + 1;
  }
  begin_step(rt, kLogGammaStirlingLocation);
  const double l1 = series_log(rt, z);
  const double l2 = series_log(rt, g);
  const auto [c1, c2, c3, c4] = kStirlingCoefficients;
  const double result = ((z - 0.5) * l1 - z) + (kHalfLogTwoPi - l2) +
                        (1 / z) * (c1 - (1 / (z * z)) * ((1 / (z * z)) * (c3 - (1 / z) * c4) + c2));
  return checked(rt, result);
}

}  // namespace bonferroni
