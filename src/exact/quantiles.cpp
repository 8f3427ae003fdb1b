#include "exact/quantiles.hpp"

#include "exact/boost_tables.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <boost/math/special_functions/beta.hpp>
#include <boost/math/special_functions/erf.hpp>
#include <boost/math/special_functions/gamma.hpp>

#include "exact/beta_tail.hpp"
#include "exact/residuals.hpp"
#include "exact/wide_tails.hpp"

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
// The first value comes from Boost in plain double: four to eight times faster
// than in long double and within a few ulp. Where that route throws or leaves
// the range, Boost's long double route gives it (its inverse incomplete beta
// finds no root for F(10, 10) at one half in long double, so that is the
// second try, not the first).
using Plain = Policy<policies::promote_double<false>>;
using Precise = Policy<>;

// The tails and the correction work in long double: 11 bits more than the
// answer, and an exponent range wide enough for every value and density the
// inputs reach.
using Real = long double;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double upper_tail(double p, int tails) { return tails == 2 ? p / 2 : p; }

// Newton's step on the residual, in long double, from a first value a few ulp
// off: one step leaves an error near the square of the first one, and the
// density's own error (a few digits at most) times the step; a first value
// further off than 128 ulp takes another step. `density` is minus the
// residual's slope.
template <typename Residual, typename Density>
Real newton(Real x, const Residual& residual_at, const Density& density) {
  for (int step = 0; step < 8; ++step) {
    const Real slope = density(x);
    if (!(slope > 0) || !std::isfinite(slope)) break;
    const Real change = residual_at(x) / slope;
    if (!std::isfinite(change)) break;
    // A step across 0 leaves the side the tails are written for: halve instead.
    x = (x + change) * x > 0 ? x + change : x / 2;
    if (std::fabs(change) <= std::fabs(x) * 0x1p-45L) break;
  }
  return x;
}

// How near a double x is taken as it stands, in parts of the gap to the next
// one: long double's 11 extra bits leave x within 1/64 ulp, except for
// chi-squared with a df above 1e7, whose long double tails lose some of those
// bits to their large arguments: there, 1/16 ulp. (F's tails beyond 2000 df
// take 113 bits.)
constexpr Real kTrusted = 31.0L / 64;
constexpr Real kTrustedLargeDf = 7.0L / 16;

Real trusted_for(double df) { return df > 1e7 ? kTrustedLargeDf : kTrusted; }

// The double nearest the root that `x` approximates. Only where x lies farther
// than `trusted` of the gap from a double does the residual's sign at the
// midpoint between the two (a long double, exactly) decide which is nearer, so
// the last bit is not a guess and most cells take one tail.
template <typename Residual>
double nearest_double(Real x, const Residual& residual_at, Real trusted = kTrusted) {
  const double d = static_cast<double>(x);
  if (!std::isfinite(d) || static_cast<Real>(d) == x) return d;
  const double toward = std::nextafter(d, static_cast<Real>(d) < x ? kInf : -kInf);
  const Real gap = std::isfinite(toward) ? Real(toward) - Real(d) : Real(d) - Real(std::nextafter(d, 0.0));
  if (std::fabs(x - d) < std::fabs(gap) * trusted) return d;
  const Real midpoint = Real(d) + gap / 2;
  // The residual falls: a positive one at the midpoint puts the root above it.
  const bool root_above = residual_at(midpoint) > 0;
  return root_above == (gap > 0) ? toward : d;
}

// The first value in double, else in long double, whose range also holds the
// values beyond the double range and below it; NaN where neither gives one.
// `quantile` takes a zero of the type to work in and the policy.
template <typename Quantile>
Real first_value(const Quantile& quantile) {
  try {
    const double value = quantile(0.0, Plain());
    if (std::isfinite(value) && value != 0) return value;
  } catch (const std::exception&) {
  }
  try {
    return quantile(Real(0), Precise());
  } catch (const std::exception&) {
  }
  return kNaN;
}

// A density for Newton's step, which needs only a few digits of it: in plain
// double where that is a normal number, else in long double, whose range
// holds the densities far out in the tails. `density` takes x in the type to
// work in and the policy.
template <typename Density>
Real density_at(Real x, const Density& density) {
  const double plain = density(static_cast<double>(x), Plain());
  if (std::isnormal(plain)) return plain;
  return density(x, Precise());
}

// The correctly rounded root, or infinity beyond the double range; a value
// below it rounds to 0.
template <typename Residual, typename Density>
double refined(Real first, const Residual& residual_at, const Density& density, Real trusted = kTrusted) {
  if (std::isnan(first) || std::isinf(first)) return static_cast<double>(first);
  if (std::fabs(first) > std::numeric_limits<double>::max() * 2.0L) return std::copysign(kInf, double(first));
  return nearest_double(newton(first, residual_at, density), residual_at, trusted);
}

// The normal distribution's residual at z >= 0 for an upper tail q <= 1/2:
// the tail through erfc, which keeps the far tail's digits, less q; near the
// middle (q above 1/4), 1/2 - q less the part between 0 and z through erf, so
// that a z near 0 keeps its digits.
Real normal_residual(double q, Real z) {
  const Real scaled = z / bm::constants::root_two<Real>();
  if (q > 0.25) return (Real(0.5) - Real(q)) - bm::erf(scaled, Precise()) / 2;
  return bm::erfc(scaled, Precise()) / 2 - Real(q);
}

Real normal_density(Real z) {
  return density_at(z, [](auto at, auto) { return std::exp(-at * at / 2) / bm::constants::root_two_pi<decltype(at)>(); });
}

Real t_residual(Real df, double q, Real t) {
  if (df < kWideSmallDf) return t_residual_wide(static_cast<double>(df), q, t);
  return t_residual_in<Real, Precise>(df, q, t);
}

Real t_density(double df, Real t) {
  return density_at(t, [&](auto at, auto policy) {
    using T = decltype(at);
    return bm::pdf(bm::students_t_distribution<T, decltype(policy)>(T(df)), at);
  });
}

// The t whose upper tail is q <= 1/2, in long double, not yet rounded.
Real t_root(double df, double q) {
  const Real first = first_value([&](auto zero, auto policy) {
    using T = decltype(zero);
    return bm::quantile(bm::complement(bm::students_t_distribution<T, decltype(policy)>(T(df)), T(q)));
  });
  if (!std::isfinite(first)) return first;
  return newton(
      first, [&](Real t) { return t_residual(df, q, t); },
      [&](Real t) { return t_density(df, t); });
}

double critical_t_upper(double df, double q) {
  if (q > 0.5) return -critical_t_upper(df, 1 - q);
  if (q == 0.5) return 0;
  if (std::isinf(df)) return critical_z(2 * q, 2);
  const auto residual_at = [&](Real t) { return t_residual(df, q, t); };
  const Real root = t_root(df, q);
  if (!std::isfinite(root)) return static_cast<double>(root);
  return nearest_double(root, residual_at);
}

// Chi-squared's residual at x: in 113 bits with a df below 1.
Real chi_square_residual(double df, double q, Real x) {
  if (df < kWideSmallDf) return chi_square_residual_wide(df, q, x);
  return residual([&](Side side, Real at) { return chi_square_tail(df, side, at); }, q, x);
}

Real chi_square_density(double df, Real x) {
  return density_at(x, [&](auto at, auto policy) {
    using T = decltype(at);
    return bm::gamma_p_derivative(T(df) / 2, at / 2, policy) / 2;
  });
}

// F's tail at the beta variable's small side `small` (z below 1/2 or y):
// the lower tail is I(z; df1 / 2, df2 / 2), the upper one I(y; df2 / 2, df1 / 2).
Real f_tail(Real df1, Real df2, Side side, bool small_is_z, Real small) {
  if (small_is_z) return beta_tail(side, df1 / 2, df2 / 2, small);
  return beta_tail(side == Side::kUpper ? Side::kLower : Side::kUpper, df2 / 2, df1 / 2, small);
}

// F's density at f from the beta density on the small side of z and y, as
// for the tails: z near 1 would round to 1.
Real f_density(double df1, double df2, Real f) {
  return density_at(f, [&](auto at, auto policy) {
    using T = decltype(at);
    const T scaled = T(df1) * at;
    const T sum = T(df2) + scaled;
    const T z = scaled / sum;
    const T y = T(df2) / sum;
    const T beta_density = z < y ? bm::ibeta_derivative(T(df1) / 2, T(df2) / 2, z, policy)
                                 : bm::ibeta_derivative(T(df2) / 2, T(df1) / 2, y, policy);
    // One factor at a time: their product alone can fall below the normal range
    // (F(31.7, 1) at f = 4e160) where the density does not.
    return beta_density * (T(df1) / sum) * (T(df2) / sum);
  });
}

// F's residual at f: in 113 bits with a df above 2000 or below 1; else in
// long double, as follows. With z = df1 f / (df2 + df1 f) and y = 1 - z, the
// smaller of them goes to Boost, which takes 1 - x inside: that rounding costs
// a large df's power (1 - x)^(df / 2) its digits. So the tail is taken at the
// nearby point whose 1 - x is exact in long double, and the residual carried
// back to f along the density and its slope (the term that leaves is of the
// cube of the step, at most 2^-72 relative).
Real f_residual(double df1, double df2, double q, Real f) {
  if (std::max(df1, df2) > kWideBetaDf || std::min(df1, df2) < kWideSmallDf) {
    return f_residual_wide(df1, df2, q, f);
  }
  const Real scaled = df1 * f;
  const Real z = scaled / (df2 + scaled);
  const Real y = df2 / (df2 + scaled);
  const bool small_is_z = z < y;
  const Real small = small_is_z ? z : y;
  const Real exact_one_minus = 1 - small;
  const Real nearby = 1 - exact_one_minus;
  // Far out in the tail the small side is so small that the nearby point is
  // too far for two terms along the density: there the tail is taken at f.
  if (nearby == small || std::fabs(nearby - small) > small * 0x1p-24L) {
    return residual([&](Side side, Real) { return f_tail(df1, df2, side, small_is_z, small); }, q, f);
  }
  const Real f_nearby =
      small_is_z ? df2 * nearby / (df1 * exact_one_minus) : df2 * exact_one_minus / (df1 * nearby);
  const Real at_nearby =
      residual([&](Side side, Real) { return f_tail(df1, df2, side, small_is_z, nearby); }, q, f_nearby);
  // The density's logarithmic slope gives the second term.
  const Real step = f - f_nearby;
  const Real log_slope = (Real(df1) / 2 - 1) / f_nearby - (Real(df1) + df2) / 2 * (df1 / (df2 + df1 * f_nearby));
  return at_nearby - f_density(df1, df2, f_nearby) * step * (1 + log_slope * step / 2);
}

}  // namespace

double critical_z(double p, int tails) {
  const double q = upper_tail(p, tails);
  if (q > 0.5) return -critical_z(1 - q, 1);
  if (q == 0.5) return 0;
  const Real first = first_value([&](auto zero, auto policy) {
    using T = decltype(zero);
    return bm::quantile(bm::complement(bm::normal_distribution<T, decltype(policy)>(), T(q)));
  });
  return refined(
      first, [&](Real z) { return normal_residual(q, z); }, normal_density);
}

double critical_t(double df, double p, int tails) { return critical_t_upper(df, upper_tail(p, tails)); }

double critical_r(double df, double p, int tails) {
  const double q = upper_tail(p, tails);
  if (q > 0.5) return -critical_r(df, 1 - q, 1);
  if (q == 0.5) return 0;
  // r = t / sqrt(df + t^2) at the t of the same tail, and back:
  // t = r sqrt(df) / sqrt((1 - r)(1 + r)), where 1 - r is exact for a
  // midpoint near 1.
  const Real t = std::isinf(df) ? Real(kInf) : t_root(df, q);
  if (std::isnan(t)) return kNaN;
  if (std::isinf(t) || std::isinf(df)) return std::isinf(df) ? 0 : 1;
  const Real r = 1 / std::sqrt(1 + df / t / t);
  return nearest_double(r, [&](Real r_at) {
    const Real t_at = r_at * std::sqrt(Real(df)) / std::sqrt((1 - r_at) * (1 + r_at));
    return t_residual(df, q, t_at);
  });
}

double critical_f(double df1, double df2, double p) {
  if (std::isinf(df2)) {
    // chi-squared(df1) / df1, solved for F itself so that the division adds
    // no rounding of its own.
    const Real first = first_value([&](auto zero, auto policy) {
      using T = decltype(zero);
      return bm::quantile(bm::complement(bm::chi_squared_distribution<T, decltype(policy)>(T(df1)), T(p))) / T(df1);
    });
    return refined(
        first, [&](Real f) { return chi_square_residual(df1, p, df1 * f); },
        [&](Real f) { return df1 * chi_square_density(df1, df1 * f); }, trusted_for(df1));
  }
  // F's upper tail at f is the lower tail of Beta(df2 / 2, df1 / 2) at
  // x = df2 / (df2 + df1 f). Solving for that x, small where p is, and taking
  // 1 - x from the same inverse keeps every digit far out in the tail, where
  // Boost's own F quantile loses them to 1 - x near 1 (F(2, 2) at 1e-12 is
  // 1e12 - 1; that route gives 1.000022e12).
  const Real first = first_value([&](auto zero, auto policy) {
    using T = decltype(zero);
    T one_minus_x = 0;
    const T x = bm::ibeta_inv(T(df2) / 2, T(df1) / 2, T(p), &one_minus_x, policy);
    return T(df2) * one_minus_x / (T(df1) * x);
  });
  return refined(
      first, [&](Real f) { return f_residual(df1, df2, p, f); },
      [&](Real f) { return f_density(df1, df2, f); });
}

double critical_chi_square(double df, double p) {
  const Real first = first_value([&](auto zero, auto policy) {
    using T = decltype(zero);
    return bm::quantile(bm::complement(bm::chi_squared_distribution<T, decltype(policy)>(T(df)), T(p)));
  });
  return refined(
      first, [&](Real x) { return chi_square_residual(df, p, x); },
      [&](Real x) { return chi_square_density(df, x); }, trusted_for(df));
}

}  // namespace bonferroni::exact
