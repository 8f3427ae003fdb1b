#include "exact/p_values.hpp"

#include "exact/boost_tables.hpp"

#include <algorithm>
#include <cmath>

#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/students_t.hpp>

#include "exact/wide_tails.hpp"

namespace bonferroni::exact {
namespace {

namespace bm = boost::math;
namespace policies = bm::policies;
// Evaluated in long double and rounded once: the step from the observation to
// the distribution's own argument (z / sqrt 2, df / (df + t^2)) then costs
// nothing of the double's digits, where in double it would cost up to z^2 ulp
// far out in the tail. A p-value below the double range comes back as 0.
using Policy = policies::policy<policies::overflow_error<policies::ignore_error>>;
using Real = long double;

template <template <typename, typename> class Distribution, typename... Parameters>
double upper(Real x, Parameters... parameters) {
  return static_cast<double>(bm::cdf(bm::complement(Distribution<Real, Policy>(static_cast<Real>(parameters)...), x)));
}

// The upper tail at x, or both tails at |x| for a distribution symmetric about 0.
template <typename Upper>
double tailed(Real x, int tails, const Upper& upper_at) {
  if (tails == 2) return 2 * upper_at(std::fabs(x));
  return upper_at(x);
}

double t_upper(double df, Real t) {
  if (std::isinf(df)) return upper<bm::normal_distribution>(t);
  if (std::isinf(t)) return t > 0 ? 0.0 : 1.0;
  return upper<bm::students_t_distribution>(t, df);
}

double chi_square_upper(double df, Real x) { return static_cast<double>(chi_square_tail(df, Side::kUpper, x)); }

}  // namespace

double p_value_z(double z, int tails) {
  return tailed(z, tails, [](Real x) { return upper<bm::normal_distribution>(x); });
}

double p_value_t(double df, double t, int tails) {
  return tailed(t, tails, [df](Real x) { return t_upper(df, x); });
}

double p_value_r(double df, double r, int tails) {
  // 1 - r is exact near 1, so (1 - r)(1 + r) keeps the digits 1 - r^2 loses.
  const Real w = r;
  const Real one_minus_square = (1 - w) * (1 + w);
  const Real t = one_minus_square == 0 ? std::copysign(INFINITY, r) : w * std::sqrt(df / one_minus_square);
  return tailed(t, tails, [df](Real x) { return t_upper(df, x); });
}

// F's and chi-squared's tails at a large df lose digits in long double:
// they take the tails that keep them.
double p_value_f(double df1, double df2, double f) {
  if (std::isinf(df2)) return chi_square_upper(df1, static_cast<Real>(f) * df1);
  if (std::max(df1, df2) > kWideBetaDf) return static_cast<double>(f_upper_tail_wide(df1, df2, f));
  return upper<bm::fisher_f_distribution>(f, df1, df2);
}

double p_value_chi_square(double df, double x) { return chi_square_upper(df, x); }

}  // namespace bonferroni::exact
