/*
 * Takes the critical t as the square root of a critical F.
 */
#include "math/t_statistic.hpp"

#include "math/f_statistic.hpp"
#include "math/refined_sqrt.hpp"

namespace bonferroni {

double find_critical_t(Runtime& rt, double df, double p) {
  return refined_sqrt(rt, find_critical_f(rt, 1, df, p));
}

}  // namespace bonferroni
