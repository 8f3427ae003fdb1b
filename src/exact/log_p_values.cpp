#include "exact/log_p_values.hpp"

#include "exact/boost_tables.hpp"

#include <cmath>
#include <cstdint>
#include <limits>

#include <boost/math/special_functions/beta.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <boost/multiprecision/cpp_bin_float.hpp>

#include "exact/p_values.hpp"

// Where the double p-value is a normal double, its log loses nothing (its
// relative error becomes an absolute one of the log, far below the log's last
// digit). Below, the tail is worked out again in a type with IEEE quadruple's
// precision and an exponent reaching 10^-300000000, and its log taken there;
// the normal tail far out comes from its asymptotic series instead, since
// Boost's erfc stops at a fixed argument whatever the type's range.

namespace bonferroni::exact {
namespace {

namespace bm = boost::math;
namespace mp = boost::multiprecision;
namespace policies = bm::policies;

using Deep =
    mp::number<mp::cpp_bin_float<113, mp::digit_base_2, void, std::int32_t, -1'000'000'000, 1'000'000'000>, mp::et_off>;
using Policy = policies::policy<policies::overflow_error<policies::ignore_error>,
                                policies::max_series_iterations<10000000>>;

constexpr long double kLn2 = 0.693147180559945309417232121458176568L;
// ln sqrt(2 pi)
constexpr long double kLnRootTwoPi = 0.918938533204672741780329736405617640L;

bool deep_enough(double p) { return p >= std::numeric_limits<double>::min(); }

double log_of(const Deep& p) { return static_cast<double>(log(p)); }

// ln Q(z), z > 37: -z^2 / 2 - ln z - ln sqrt(2 pi) + ln(1 - 1/z^2 + 3/z^4 - ...);
// at z > 37 the twelve terms leave under 1e-30.
long double log_normal_upper(long double z) {
  const long double inverse_square = 1 / (z * z);
  long double term = 1;
  long double sum = 1;
  for (int k = 1; k <= 12; ++k) {
    term *= -(2 * k - 1) * inverse_square;
    sum += term;
  }
  return -z * z / 2 - std::log(z) - kLnRootTwoPi + std::log(sum);
}

// Student's t's upper tail at t > 0 in the deep type: I(x; df / 2, 1 / 2) / 2
// at x = df / (df + t^2), formed there.
Deep deep_t_upper(double df, const Deep& t) {
  const Deep x = Deep(df) / (Deep(df) + t * t);
  return bm::ibeta(Deep(df) / 2, Deep(0.5), x, Policy()) / 2;
}

// The upper incomplete gamma function's regularized value far in its tail,
// where Boost's gives 0 once x passes long double's largest log whatever the
// type: x^a e^-x / Gamma(a) over Legendre's continued fraction
// x + 1 - a - 1 (1 - a) / (x + 3 - a - 2 (2 - a) / (x + 5 - a - ...)),
// by the modified Lentz method, quick for x above a + 1 (a far tail's x is).
Deep deep_gamma_q_far(const Deep& a, const Deep& x) {
  const Deep prefix = bm::gamma_p_derivative(a, x, Policy()) * x;
  const Deep tiny = Deep(1e-300) * Deep(1e-300);
  const Deep epsilon = std::numeric_limits<Deep>::epsilon();
  Deep f = x + 1 - a;
  if (f == 0) f = tiny;
  Deep c = f;
  Deep d = 0;
  for (int n = 1; n < 100000; ++n) {
    const Deep an = -Deep(n) * (Deep(n) - a);
    const Deep bn = x + 2 * n + 1 - a;
    d = bn + an * d;
    if (d == 0) d = tiny;
    c = bn + an / c;
    if (c == 0) c = tiny;
    d = 1 / d;
    const Deep delta = c * d;
    f *= delta;
    if (abs(delta - 1) < epsilon) break;
  }
  return prefix / f;
}

double tailed_log(double one_tail_log, int tails) {
  return tails == 2 ? static_cast<double>(kLn2 + one_tail_log) : one_tail_log;
}

}  // namespace

double log_p_value_z(double z, int tails) {
  const double far = tails == 2 ? std::fabs(z) : z;
  if (far > 37) return tailed_log(static_cast<double>(log_normal_upper(far)), tails);
  // A lower tail near 1 keeps its digits as ln(1 - the other tail).
  if (tails == 1 && z < 0) return std::log1p(-p_value_z(-z, 1));
  return std::log(p_value_z(z, tails));
}

double log_p_value_t(double df, double t, int tails) {
  if (std::isinf(df)) return log_p_value_z(t, tails);
  const double p = p_value_t(df, t, tails);
  if (deep_enough(p) || (tails == 1 && t < 0)) return std::log(p);
  return tailed_log(log_of(deep_t_upper(df, Deep(std::fabs(t)))), tails);
}

double log_p_value_r(double df, double r, int tails) {
  const double p = p_value_r(df, r, tails);
  if (deep_enough(p) || (tails == 1 && r < 0)) return std::log(p);
  const Deep w = std::fabs(r);
  const Deep one_minus_square = (1 - w) * (1 + w);
  if (one_minus_square == 0) return -std::numeric_limits<double>::infinity();
  return tailed_log(log_of(deep_t_upper(df, w * sqrt(Deep(df) / one_minus_square))), tails);
}

double log_p_value_f(double df1, double df2, double f) {
  if (std::isinf(df2)) return log_p_value_chi_square(df1, f * df1);
  const double p = p_value_f(df1, df2, f);
  if (deep_enough(p)) return std::log(p);
  const Deep scaled = Deep(df1) * Deep(f);
  return log_of(bm::ibeta(Deep(df2) / 2, Deep(df1) / 2, Deep(df2) / (Deep(df2) + scaled), Policy()));
}

double log_p_value_chi_square(double df, double x) {
  const double p = p_value_chi_square(df, x);
  if (deep_enough(p)) return std::log(p);
  const Deep a = Deep(df) / 2;
  const Deep half_x = Deep(x) / 2;
  const Deep q = bm::gamma_q(a, half_x, Policy());
  if (q > 0) return log_of(q);
  return log_of(deep_gamma_q_far(a, half_x));
}

}  // namespace bonferroni::exact
