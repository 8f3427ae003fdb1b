/*
 * Converts between q and t by the factor sqrt 2 and leaves the tails and quantiles to the
 * functions it calls.
 */
#include "families/t_scale.hpp"

#include <cmath>
#include <numbers>

#include "families/studentized_range.hpp"

namespace bonferroni::families {

double tukey_critical_t(double alpha, int groups, double df) {
  return tukey_quantile(alpha, groups, df) / std::numbers::sqrt2;
}

double tukey_adjusted_p(double t, int groups, double df) {
  return tukey_upper_tail(std::numbers::sqrt2 * std::fabs(t), groups, df);
}

double dunnett_adjusted_p(double t, const DunnettDesign& design, double df, int tails) {
  // One-sided, t = -2 stays -2 and its p-value is large; two-sided it becomes 2.
  return dunnett_upper_tail(tails == 2 ? std::fabs(t) : t, design, df, tails);
}

}  // namespace bonferroni::families
