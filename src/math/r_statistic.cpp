/*
 * Turns the critical F with 1 and df degrees of freedom into a critical correlation.
 */
#include "math/r_statistic.hpp"

#include "runtime/runtime.hpp"
#include "math/checked.hpp"
#include "math/f_statistic.hpp"
#include "math/locations.hpp"
#include "math/refined_sqrt.hpp"

namespace bonferroni {

double find_critical_r(Runtime& rt, double df, double p) {
  begin_step(rt, kRSearchLocation);
  const double f = find_critical_f(rt, 1, df, p);
  const double root_f = refined_sqrt(rt, f);
  const double root_sum = refined_sqrt(rt, df + f);
  // With df = 8 and F = 8 this is 2.828 / 4 = 0.707.
  return checked_divide(rt, root_f, root_sum);
}

}  // namespace bonferroni
