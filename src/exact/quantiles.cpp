#include "exact/quantiles.hpp"

#include <cmath>

#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/students_t.hpp>

namespace bonferroni::exact {
namespace {

namespace bm = boost::math;
// A value beyond the double range comes back as infinity instead of throwing
// (the table shows a cell without a finite value as an error). The
// root finding of the inverse incomplete beta may take more than its default
// 200 steps far out in the tail (F(1.7, 2.89) at 1e-19 needs them): with 5000
// it converges for every rate the command line takes. Boost works in long
// double inside (its default): about ten times slower than in double, but the
// last digit of the full-precision forms stays right.
namespace policies = bm::policies;
using Policy = policies::policy<policies::overflow_error<policies::ignore_error>,
                                policies::max_root_iterations<5000>, policies::max_series_iterations<10000000>>;

double upper_tail(double p, int tails) { return tails == 2 ? p / 2 : p; }

// The quantile whose upper tail is q, computed from the complement so that a
// tiny q keeps its precision. Adding 0 turns the -0 of t at q = 1/2 into 0.
template <typename Distribution>
double upper_quantile(const Distribution& distribution, double q) {
  return bm::quantile(bm::complement(distribution, q)) + 0.0;
}

double t_upper(double df, double q) {
  if (std::isinf(df)) return upper_quantile(bm::normal_distribution<double, Policy>(), q);
  return upper_quantile(bm::students_t_distribution<double, Policy>(df), q);
}

}  // namespace

double critical_z(double p, int tails) {
  return upper_quantile(bm::normal_distribution<double, Policy>(), upper_tail(p, tails));
}

double critical_t(double df, double p, int tails) { return t_upper(df, upper_tail(p, tails)); }

double critical_r(double df, double p, int tails) {
  const double t = t_upper(df, upper_tail(p, tails));
  // Divided through by t, so that a t too large to square still gives r near 1.
  return std::copysign(1.0, t) / std::sqrt(1 + df / t / t);
}

double critical_f(double df1, double df2, double p) {
  if (std::isinf(df2)) {
    return upper_quantile(bm::chi_squared_distribution<double, Policy>(df1), p) / df1;
  }
  return upper_quantile(bm::fisher_f_distribution<double, Policy>(df1, df2), p);
}

double critical_chi_squared(double df, double p) {
  return upper_quantile(bm::chi_squared_distribution<double, Policy>(df), p);
}

}  // namespace bonferroni::exact
