/*
 * Scales one exact F critical value to t; with two groups the factor is 1.
 */
#include "families/scheffe.hpp"

#include <cmath>

#include "exact/quantiles.hpp"

namespace bonferroni::families {

double scheffe_critical_t(double alpha, int groups, double df) {
  return std::sqrt((groups - 1) * exact::critical_f(groups - 1, df, alpha));
}

}  // namespace bonferroni::families
