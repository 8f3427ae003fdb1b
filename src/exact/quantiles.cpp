#include "exact/quantiles.hpp"

#include <cmath>

#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <boost/math/special_functions/beta.hpp>

namespace bonferroni::exact {
namespace {

namespace bm = boost::math;
namespace policies = bm::policies;
// A value beyond the double range comes back as infinity instead of throwing.
// The root finding of the inverse incomplete beta may take more than its default
// 200 steps far out in the tail (F(1.7, 2.89) at 1e-19 needs them): with 5000 it
// converges for every rate the command line takes.
template <typename... Extra>
using Policy = policies::policy<policies::overflow_error<policies::ignore_error>, policies::max_root_iterations<5000>,
                                policies::max_series_iterations<10000000>, Extra...>;
// Boost works in long double inside by default: the last digit of the
// full-precision forms stays right. Its inverse incomplete beta fails in long
// double at a few points the double route solves: it finds no root for F(10, 10)
// at one half, nor a finite F(1.7, 3) at 1e-30.
using Precise = Policy<>;
using Plain = Policy<policies::promote_double<false>>;

double upper_tail(double p, int tails) { return tails == 2 ? p / 2 : p; }

// Tries the long double route first and answers by the plain double one where
// that throws or overflows.
template <typename Quantile>
double precise_else_plain(const Quantile& quantile) {
  try {
    const double value = quantile(Precise());
    if (std::isfinite(value)) return value;
  } catch (const std::exception&) {
  }
  return quantile(Plain());
}

// The quantile whose upper tail is q, computed from the complement so that a
// tiny q keeps its precision. Adding 0 turns the -0 of t at q = 1/2 into 0.
template <template <typename, typename> class Distribution, typename... Parameters>
double upper_quantile(double q, Parameters... parameters) {
  return precise_else_plain([&](auto policy) {
    return bm::quantile(bm::complement(Distribution<double, decltype(policy)>(parameters...), q)) + 0.0;
  });
}

double t_upper(double df, double q) {
  if (std::isinf(df)) return upper_quantile<bm::normal_distribution>(q);
  return upper_quantile<bm::students_t_distribution>(q, df);
}

}  // namespace

double critical_z(double p, int tails) {
  return upper_quantile<bm::normal_distribution>(upper_tail(p, tails));
}

double critical_t(double df, double p, int tails) { return t_upper(df, upper_tail(p, tails)); }

double critical_r(double df, double p, int tails) {
  const double t = t_upper(df, upper_tail(p, tails));
  // Divided through by t, so that a t too large to square still gives r near 1.
  return std::copysign(1.0, t) / std::sqrt(1 + df / t / t);
}

double critical_f(double df1, double df2, double p) {
  if (std::isinf(df2)) {
    return upper_quantile<bm::chi_squared_distribution>(p, df1) / df1;
  }
  // F's upper tail at f is the lower tail of Beta(df2 / 2, df1 / 2) at
  // x = df2 / (df2 + df1 f). Solving for that x, small where p is, and taking
  // 1 - x from the same inverse keeps every digit far out in the tail, where
  // Boost's own F quantile loses them to 1 - x near 1 (F(2, 2) at 1e-12 is
  // 1e12 - 1; that route gives 1.000022e12).
  return precise_else_plain([&](auto policy) {
    double one_minus_x = 0;
    const double x = bm::ibeta_inv(df2 / 2, df1 / 2, p, &one_minus_x, policy);
    return df2 * one_minus_x / (df1 * x);
  });
}

double critical_chi_square(double df, double p) {
  return upper_quantile<bm::chi_squared_distribution>(p, df);
}

}  // namespace bonferroni::exact
