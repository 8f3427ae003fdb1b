#include "exact/quantiles.hpp"

#include "exact/boost_tables.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <boost/math/special_functions/beta.hpp>
#include <boost/math/special_functions/erf.hpp>
#include <boost/math/special_functions/gamma.hpp>

#include "exact/beta_tail.hpp"
#include "exact/large_beta.hpp"
#include "exact/large_gamma.hpp"
#include "exact/residuals.hpp"
#include "exact/t_tail.hpp"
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

// Where the steps went, and whether all of them were taken without reaching
// the root.
struct Steps {
  Real x;
  bool ran_out;
};

// Newton's step on the residual, in long double, from a first value a few ulp
// off: one step leaves an error near the square of the first one, and the
// density's own error (a few digits at most) times the step; a first value
// further off than 128 ulp takes another step. `density` is minus the
// residual's slope.

template <typename Residual, typename Density>
Steps newton_steps(Real x, const Residual& residual_at, const Density& density) {
  for (int step = 0; step < 8; ++step) {
    const Real slope = density(x);
    if (!(slope > 0) || !std::isfinite(slope)) return {x, false};
    const Real change = residual_at(x) / slope;
    if (!std::isfinite(change)) return {x, false};
    // A step across 0 leaves the side the tails are written for: halve instead.
    x = (x + change) * x > 0 ? x + change : x / 2;
    if (std::fabs(change) <= std::fabs(x) * 0x1p-45L) return {x, false};
  }
  return {x, true};
}

template <typename Residual, typename Density>
Real newton(Real x, const Residual& residual_at, const Density& density) {
  return newton_steps(x, residual_at, density).x;
}

// How near a double x is taken as it stands, in parts of the gap to the next
// one: long double's 11 extra bits leave x within 1/64 ulp; where F's long
// double tails are less sure (FTails), 1/16 or 1/8 ulp.
constexpr Real kTrusted = 31.0L / 64;
constexpr Real kTrustedLargeDf = 7.0L / 16;
constexpr Real kTrustedLargerDf = 3.0L / 8;
// How near a midpoint a root is a tie that long double cannot settle, in
// parts of the gap. The long double root is off by the roundings of its
// residual's arguments (the z / sqrt(2) inside erfc, the t from r: about
// 2^-64 relative, 1/2048 to 1/4096 ulp) and by Boost's long double tails'
// own few units: against mpmath at 50 digits, over 3,000 random cells each
// with df from 1 to 200 (rates from 1e-100 to 0.999), t's long double root was
// at most 0.003 ulp off and beyond 1/512 in two cells in a thousand,
// chi-squared's at most 0.005 and beyond 1/512 in seven in a thousand, F's at
// most 0.015 and beyond 1/512 in eight in a hundred. A root that near a
// midpoint may get the wrong side from the long double residual (z at
// 5.7e-56 lies 0.0003 ulp from one), so the 113-bit residual decides within
// 1/512 ulp of one (one cell in 256), and for F within 1/128 (one in 64).
// A wider band for the others would cost them a fifth of their time for a
// cell in a hundred thousand.
constexpr Real kTie = 1.0L / 512;
constexpr Real kFTie = 1.0L / 128;

// The double nearest the root that `x` approximates. Only where x lies farther
// than `trusted` of the gap from a double does the residual's sign at the
// midpoint between the two (a long double, exactly) decide which is nearer, so
// the last bit is not a guess and most cells take one tail; a tie takes
// `wide_residual_at`, the same residual in 113 bits.
template <typename Residual, typename WideResidual>
double nearest_double(Real x, const Residual& residual_at, const WideResidual& wide_residual_at,
                      Real trusted = kTrusted, Real tie = kTie) {
  const double d = static_cast<double>(x);
  if (!std::isfinite(d) || static_cast<Real>(d) == x) return d;
  const double toward = std::nextafter(d, static_cast<Real>(d) < x ? kInf : -kInf);
  const Real gap = std::isfinite(toward) ? Real(toward) - Real(d) : Real(d) - Real(std::nextafter(d, 0.0));
  if (std::fabs(x - d) < std::fabs(gap) * trusted) return d;
  const Real midpoint = Real(d) + gap / 2;
  // The residual falls: a positive one at the midpoint puts the root above it.
  Real at_midpoint = residual_at(midpoint);
  if (std::fabs(x - midpoint) < std::fabs(gap) * tie) {
    const Real wide = wide_residual_at(midpoint);
    // A root on the midpoint itself (r with 2 df is uniform: at a rate of 0.45
    // it is 1 - 0.45, halfway between two doubles) leaves a 113-bit residual
    // of its own rounding's size, far below the long double one's: it goes
    // to the even double, as IEEE rounding does. Where the long double
    // residual there is 0 itself (t's own tail is exact for r with 2 df), the
    // 113-bit one is held against the residual's step across the gap instead.
    const Real scale = at_midpoint != 0 ? std::fabs(at_midpoint)
                                        : std::fabs(residual_at(Real(toward)) - residual_at(Real(d))) * 0x1p-8L;
    if (std::fabs(wide) <= scale * 0x1p-40L) {
      return (std::bit_cast<std::uint64_t>(d) & 1) == 0 ? d : toward;
    }
    at_midpoint = wide;
  }
  return (at_midpoint > 0) == (gap > 0) ? toward : d;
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
// below it rounds to 0. The sign at a midpoint comes from
// `midpoint_residual_at` (which may be the 113-bit one throughout), a tie's
// from `wide_residual_at`.
template <typename MidpointResidual, typename WideResidual>
double rounded(Real root, const MidpointResidual& midpoint_residual_at, const WideResidual& wide_residual_at,
               Real trusted = kTrusted, Real tie = kTie) {
  if (std::isnan(root) || std::isinf(root)) return static_cast<double>(root);
  if (std::fabs(root) > std::numeric_limits<double>::max() * 2.0L) return std::copysign(kInf, double(root));
  return nearest_double(root, midpoint_residual_at, wide_residual_at, trusted, tie);
}

// Newton's steps on `residual_at` from `first`, and the root rounded with the
// same residual at a midpoint and `wide_residual_at` at a tie.
template <typename Residual, typename Density, typename WideResidual>
double refined(Real first, const Residual& residual_at, const Density& density, const WideResidual& wide_residual_at) {
  if (std::isnan(first) || std::isinf(first)) return static_cast<double>(first);
  if (std::fabs(first) > std::numeric_limits<double>::max() * 2.0L) return std::copysign(kInf, double(first));
  return rounded(newton(first, residual_at, density), residual_at, wide_residual_at);
}

// Newton's steps from the first value of `quantile` (as first_value takes
// it). Boost's inverse in plain double can be far off without a word (F(0.0038,
// 11.8) at 1e-96 gives 4.9e57 for 1.3e19), so far that the steps run out
// before the root: then they start again from its long double inverse.
template <typename Quantile, typename Residual, typename Density>
Real stepped_root(const Quantile& quantile, const Residual& residual_at, const Density& density) {
  const Real first = first_value(quantile);
  if (!std::isfinite(first) || std::fabs(first) > std::numeric_limits<double>::max() * 2.0L) return first;
  const Steps steps = newton_steps(first, residual_at, density);
  if (!steps.ran_out) return steps.x;
  try {
    const Steps again = newton_steps(quantile(Real(0), Precise()), residual_at, density);
    if (!again.ran_out) return again.x;
  } catch (const std::exception&) {
  }
  return steps.x;
}

// Below 1 df the long double tails cannot settle the last bit alone: their
// relative error moves the root by tail / (x density) times as much (the
// inverse of the tail's logarithmic slope), up to 2 / df times far out in the
// lower tail, 2^11 at the smallest df. Yet that factor is known at the root,
// so Newton's steps run in long double and the error bound they leave decides
// what the 113-bit residual must do. Where the bound is below kSmallDfSure,
// a little under half the gap to the next double, only a root within the
// bound of a midpoint takes the 113-bit residual there: the true root then
// lies between the far midpoints of the two doubles beside it, and the sign
// at the near one picks the nearer double. Else 113-bit steps start from the
// long double root (one or two, where from Boost's first value they took
// three or four), and where they run out, `again` gives the root as the
// 113-bit steps alone found it.
// The bound is the sum of:
// - the tail's error, kSmallDfTailError (128 units of 2^-64) relative, times
//   that factor;
// - the roundings of the root, of its last step and of the tails'
//   arguments: for F (the beta variable from f, the nearby point of
//   f_residual), kFArgumentError (64 units); for chi-squared (df1 f with an
//   infinite df2; x / 2 is exact), kChiSquareArgumentError (16 units);
// - what the last long double step d (relative) left: the density's error
//   times d, at most 2^-16 d for the few digits it keeps, and Newton's own
//   d^2 |x g' / g| / 2 (g the density), taken twice.
// Against mpmath at 50 digits over 200,000 random cells below 1 df
// (chi-squared, F with an infinite df2, F with either df below 1 and the
// other from 0.001 to 1e10; rates from 1e-116 to 0.999), the long double
// root was at most 50 units of 2^-64 times the factor off where the factor
// is above 1/2, and no root that the bound lets round without 113-bit steps
// was off by more than 0.16 of it.
constexpr Real kSmallDfTailError = 0x1p-57L;
constexpr Real kFArgumentError = 0x1p-58L;
constexpr Real kChiSquareArgumentError = 0x1p-60L;
constexpr Real kDensityError = 0x1p-16L;
constexpr Real kSmallDfSure = 0.45L;

// `steps(residual_at, density)` takes the long double steps and gives their
// root; `log_slope(x)` is x g'(x) / g(x); `argument_error` the arguments'
// term. The last step is watched through the residual and density the steps
// call: it counts only where both were taken at the same point and the step
// from there, small enough to end the steps, led to the root.
template <typename LongSteps, typename Residual, typename Density, typename LogSlope, typename WideResidual,
          typename Again>
double rounded_below_one_df(const LongSteps& steps, double q, Real argument_error, const Residual& residual_at,
                            const Density& density, const LogSlope& log_slope, const WideResidual& wide_residual_at,
                            const Again& again) {
  Real residual_point = kNaN;
  Real residual = kNaN;
  Real slope_point = kNaN;
  Real slope = kNaN;
  const Real root = steps(
      [&](Real x) {
        residual_point = x;
        return residual = residual_at(x);
      },
      [&](Real x) {
        slope_point = x;
        return slope = density(x);
      });
  if (std::isnan(root) || std::isinf(root) || std::fabs(root) > std::numeric_limits<double>::max() * 2.0L) {
    return rounded(root, wide_residual_at, wide_residual_at);
  }
  const Real last = residual / slope;
  const Real step = std::fabs(last / root);
  const bool ended = residual_point == slope_point && slope > 0 && std::isfinite(slope) &&
                     root == residual_point + last && step <= 0x1p-45L;
  if (ended) {
    const Real tail = q <= 0.5 ? Real(q) : 1 - Real(q);
    const Real relative = kSmallDfTailError * tail / (std::fabs(root) * slope) + argument_error +
                          2 * (kDensityError * step + step * step * std::fabs(log_slope(root)) / 2);
    // A double's gap is at least 2^-53 of its value.
    const Real in_gaps = relative * 0x1p53L;
    if (in_gaps < kSmallDfSure) return rounded(root, wide_residual_at, wide_residual_at, Real(0.5) - in_gaps);
  }
  const Steps wide_steps = newton_steps(root, wide_residual_at, density);
  return rounded(wide_steps.ran_out ? again() : wide_steps.x, wide_residual_at, wide_residual_at);
}

// refined's steps for chi-squared below 1 df: in long double from the first
// value, then as rounded_below_one_df decides; the 113-bit steps from the
// first value where the others run out.
template <typename Residual, typename Density, typename LogSlope, typename WideResidual>
double refined_below_one_df(Real first, double q, const Residual& residual_at, const Density& density,
                            const LogSlope& log_slope, const WideResidual& wide_residual_at) {
  if (std::isnan(first) || std::isinf(first)) return static_cast<double>(first);
  if (std::fabs(first) > std::numeric_limits<double>::max() * 2.0L) return std::copysign(kInf, double(first));
  return rounded_below_one_df([&](const auto& residual, const auto& slope) { return newton(first, residual, slope); },
                              q, kChiSquareArgumentError, residual_at, density, log_slope, wide_residual_at,
                              [&] { return newton(first, wide_residual_at, density); });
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

// Whether t's own tail (t_tail.hpp) takes the cell: a whole df it takes and
// an upper tail up to 1/4 (above, the residual takes the middle part).
bool takes_own_tail(double df, double q) { return q <= 0.25 && takes_own_t_tail(df); }

// t's residual at t; `pairs`, where t's own tail found the root, is how deep
// its continued fraction goes (0: Boost's tail).
Real t_residual(Real df, double q, Real t, int pairs = 0) {
  if (df < kWideSmallDf) return t_residual_wide(static_cast<double>(df), q, t);
  if (pairs > 0) {
    if (const auto own = t_upper_tail(static_cast<double>(df), t, pairs)) return own->tail - Real(q);
  }
  return t_residual_in<Real, Precise>(df, q, t);
}

Real t_density(double df, Real t) {
  return density_at(t, [&](auto at, auto policy) {
    using T = decltype(at);
    return bm::pdf(bm::students_t_distribution<T, decltype(policy)>(T(df)), at);
  });
}

// The t whose upper tail is q <= 1/2, in long double, not yet rounded, and
// how deep t's own tail's continued fraction goes there (0 where Boost's tail
// found it).
struct TRoot {
  Real t;
  int pairs;
};

// Newton's steps on t's own tail from its own first value, each step's tail
// and slope from one prefix; nothing where either gives out.
std::optional<TRoot> own_t_root(double df, double q) {
  const auto first = t_first_value(df, q);
  if (!first) return std::nullopt;
  Real t = first->t;
  for (int step = 0; step < 8; ++step) {
    const auto own = t_upper_tail(df, t, first->pairs);
    if (!own || !(own->density > 0)) return std::nullopt;
    const Real change = (own->tail - Real(q)) / own->density;
    if (!(t + change > 0)) return std::nullopt;
    t += change;
    if (std::fabs(change) <= t * 0x1p-45L) return TRoot{t, first->pairs};
  }
  return std::nullopt;
}

// How near a midpoint t's own tail leaves a root to the 113-bit residual:
// its continued fraction keeps fewer digits where it runs deep, toward an
// upper tail of 1/4 (against mpmath up to 10 u of long double allowed by its
// tests, 0.005 ulp, where below 1/8 they allow 4 u), so there within 1/128
// ulp, as for F.
Real own_tail_tie(const TRoot& root, double q) { return root.pairs > 0 && q > 0.125 ? kFTie : kTie; }

TRoot t_root(double df, double q) {
  if (takes_own_tail(df, q)) {
    if (const auto own = own_t_root(df, q)) return *own;
  }
  const Real first = first_value([&](auto zero, auto policy) {
    using T = decltype(zero);
    return bm::quantile(bm::complement(bm::students_t_distribution<T, decltype(policy)>(T(df)), T(q)));
  });
  if (!std::isfinite(first)) return {first, 0};
  return {newton(
              first, [&](Real t) { return t_residual(df, q, t); },
              [&](Real t) { return t_density(df, t); }),
          0};
}

double critical_t_upper(double df, double q) {
  if (q > 0.5) return -critical_t_upper(df, 1 - q);
  if (q == 0.5) return 0;
  if (std::isinf(df)) return critical_z(2 * q, 2);
  const TRoot root = t_root(df, q);
  if (!std::isfinite(root.t)) return static_cast<double>(root.t);
  return nearest_double(
      root.t, [&](Real t) { return t_residual(df, q, t, root.pairs); },
      [&](Real t) { return t_residual_wide(df, q, t); }, kTrusted, own_tail_tie(root, q));
}

// Chi-squared's residual at x in long double: by Temme's expansion with a
// large df near its middle (every quantile lies there).
Real chi_square_residual(double df, double q, Real x) {
  const Real a = Real(df) / 2;
  if (takes_large_gamma(a, x / 2)) {
    return residual([&](Side side, Real at) { return large_gamma_tail(a, side, at / 2); }, q, x);
  }
  return residual([&](Side side, Real at) { return chi_square_tail(df, side, at); }, q, x);
}

Real chi_square_density(double df, Real x) {
  const Real a = Real(df) / 2;
  if (takes_large_gamma(a, x / 2)) return large_gamma_density(a, x / 2) / 2;
  return density_at(x, [&](auto at, auto policy) {
    using T = decltype(at);
    return bm::gamma_p_derivative(T(df) / 2, at / 2, policy) / 2;
  });
}

// x g'(x) / g(x) for chi-squared's density g, whose x^(df / 2 - 1) e^(-x / 2)
// gives it outright.
Real chi_square_log_slope(double df, Real x) { return Real(df) / 2 - 1 - x / 2; }

// A first value for chi-squared's quantile with upper tail q: with a large df
// Boost's inverse takes its series' sqrt(df) terms at every step, so there the
// first value is Wilson and Hilferty's, which Newton's steps mend.
Real chi_square_first(double df, double q) {
  if (Real(df) / 2 > kLargeGammaShape) return 2 * large_gamma_first(Real(df) / 2, q);
  return first_value([&](auto zero, auto policy) {
    using T = decltype(zero);
    return bm::quantile(bm::complement(bm::chi_squared_distribution<T, decltype(policy)>(T(df)), T(q)));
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

// f g'(f) / g(f) for F's density g, whose f^(df1 / 2 - 1) times
// (df2 + df1 f)^(-(df1 + df2) / 2) gives it outright.
Real f_log_slope(double df1, double df2, Real f) {
  return (Real(df1) / 2 - 1) - (Real(df1) + df2) / 2 * (df1 * f / (df2 + df1 * f));
}

// How F's tails are worked out, by its df:
enum class FTails {
  // Both from 1 to 2000: in long double.
  kLong,
  // One above 2000, the other from 1 to kLargeBetaOtherDf: the larger beta
  // parameter's long double power terms lose a few units there, but Boost's
  // route for a small b and a large a (DiDonato and Morris's expansion in
  // incomplete gammas) keeps the rest: against mpmath at 50 digits over 8,000
  // random cells of the band (df2 from 2000 to 1e10, rates from 1e-100 to
  // 0.999) the long double root was at most 0.0084 of an ulp off, most near
  // the middle of the lower tail. So Newton's steps take long double, and the
  // 113-bit residual decides a midpoint where the root lies within
  // kTrustedLargeDf of it, seven times that error; one cell in eight.
  kLongWithWideMidpoint,
  // df2 above 2000 and df1 from kLargeBetaOtherDf to 2000: the same, with
  // the long double root up to 0.028 ulp off (4,000 cells of the band), so
  // within kTrustedLargerDf of a midpoint, 4.5 times that; one cell in four.
  kLongWithWiderMidpoint,
  // Both above 2000: the long double tails leave the root up to about 20 ulp
  // off (df near 1e9), close enough that one 113-bit step from there leaves
  // it within 2^-90 relative, where Boost's inverse in plain double took two.
  // With both from kLargeBetaDf on, Temme's expansion (large_beta.hpp) gives
  // the tails in long double instead, the root within 2 units of 2^-64, so
  // the 113-bit residual decides only a midpoint within kFTie of the root.
  kLongThenWide,
  // Else (a df below 1, or a df1 above 2000 with a df2 up to 2000, whose long
  // double root may be 10^5 ulp off): in 113 bits; below 1 df after long
  // double steps whose error bound may leave only a midpoint to them
  // (rounded_below_one_df).
  kWide,
};

// Where F's other df takes the long double tails beside a df above 2000:
// a beta parameter below 40, where Boost takes its large-a expansion. With a
// large df1 and a small df2 the tails stay in 113 bits: Boost's long double
// power (1 - y)^(df1 / 2) at the tiny y there is thousands of ulp off.
constexpr double kLargeBetaOtherDf = 80;

FTails f_tails(double df1, double df2) {
  if (std::min(df1, df2) < kWideSmallDf) return FTails::kWide;
  if (std::max(df1, df2) <= kWideBetaDf) return FTails::kLong;
  if (df2 > kWideBetaDf && df1 <= kLargeBetaOtherDf) return FTails::kLongWithWideMidpoint;
  if (df2 > kWideBetaDf && df1 <= kWideBetaDf) return FTails::kLongWithWiderMidpoint;
  if (df2 > kWideBetaDf) return FTails::kLongThenWide;
  return FTails::kWide;
}

// F's residual at f in long double, as follows. With z = df1 f / (df2 + df1 f)
// and y = 1 - z, the smaller of them goes to Boost, which takes 1 - x inside:
// that rounding costs a large df's power (1 - x)^(df / 2) its digits. So the
// tail is taken at the nearby point whose 1 - x is exact in long double, and
// the residual carried back to f along the density and its slope (the term
// that leaves is of the cube of the step, at most 2^-72 relative).
Real f_residual(double df1, double df2, double q, Real f) {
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
  const Real log_slope = f_log_slope(df1, df2, f_nearby) / f_nearby;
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
  const auto residual_at = [&](Real z) { return normal_residual(q, z); };
  return refined(first, residual_at, normal_density, [&](Real z) { return normal_residual_wide(q, z); });
}

double critical_t(double df, double p, int tails) { return critical_t_upper(df, upper_tail(p, tails)); }

double critical_r(double df, double p, int tails) {
  const double q = upper_tail(p, tails);
  if (q > 0.5) return -critical_r(df, 1 - q, 1);
  if (q == 0.5) return 0;
  // r = t / sqrt(df + t^2) at the t of the same tail, and back:
  // t = r sqrt(df) / sqrt((1 - r)(1 + r)), where 1 - r is exact for a
  // midpoint near 1.
  const TRoot root = std::isinf(df) ? TRoot{Real(kInf), 0} : t_root(df, q);
  const Real t = root.t;
  if (std::isnan(t)) return kNaN;
  if (std::isinf(t) || std::isinf(df)) return std::isinf(df) ? 0 : 1;
  const Real r = 1 / std::sqrt(1 + df / t / t);
  return nearest_double(
      r,
      [&](Real r_at) {
        const Real t_at = r_at * std::sqrt(Real(df)) / std::sqrt((1 - r_at) * (1 + r_at));
        return t_residual(df, q, t_at, root.pairs);
      },
      [&](Real r_at) { return r_residual_wide(df, q, r_at); }, kTrusted, own_tail_tie(root, q));
}

double critical_f(double df1, double df2, double p) {
  if (std::isinf(df2)) {
    // chi-squared(df1) / df1, solved for F itself so that the division adds
    // no rounding of its own.
    const Real first = chi_square_first(df1, p) / df1;
    const auto residual_at = [&](Real f) { return chi_square_residual(df1, p, df1 * f); };
    const auto density = [&](Real f) { return df1 * chi_square_density(df1, df1 * f); };
    const auto wide_residual = [&](Real f) { return chi_square_residual_wide(df1, p, f, df1); };
    if (df1 < kWideSmallDf) {
      return refined_below_one_df(first, p, residual_at, density,
                                  [&](Real f) { return chi_square_log_slope(df1, df1 * f); }, wide_residual);
    }
    return refined(first, residual_at, density, wide_residual);
  }
  // F's upper tail at f is the lower tail of Beta(df2 / 2, df1 / 2) at
  // x = df2 / (df2 + df1 f). Solving for that x, small where p is, and taking
  // 1 - x from the same inverse keeps every digit far out in the tail, where
  // Boost's own F quantile loses them to 1 - x near 1 (F(2, 2) at 1e-12 is
  // 1e12 - 1; that route gives 1.000022e12).
  const auto quantile = [&](auto zero, auto policy) {
    using T = decltype(zero);
    T one_minus_x = 0;
    const T x = bm::ibeta_inv(T(df2) / 2, T(df1) / 2, T(p), &one_minus_x, policy);
    return T(df2) * one_minus_x / (T(df1) * x);
  };
  const auto long_residual = [&](Real f) { return f_residual(df1, df2, p, f); };
  const auto wide_residual = [&](Real f) { return f_residual_wide(df1, df2, p, f); };
  const auto density = [&](Real f) { return f_density(df1, df2, f); };
  switch (f_tails(df1, df2)) {
    case FTails::kLong:
      return rounded(stepped_root(quantile, long_residual, density), long_residual, wide_residual, kTrusted, kFTie);
    case FTails::kLongWithWideMidpoint:
      return rounded(stepped_root(quantile, long_residual, density), wide_residual, wide_residual, kTrustedLargeDf);
    case FTails::kLongWithWiderMidpoint:
      return rounded(stepped_root(quantile, long_residual, density), wide_residual, wide_residual, kTrustedLargerDf);
    case FTails::kLongThenWide:
      if (takes_large_beta(df1, df2)) {
        const LargeBetaTails tails(df1, df2);
        const auto large_residual = [&](Real f) {
          return residual([&](Side side, Real at) { return tails.tail(side, at); }, p, f);
        };
        // The expansion's own first value: Boost's inverse in double takes
        // an incomplete gamma's sqrt(df) terms where the df are far apart.
        const Steps steps = newton_steps(tails.first(p), large_residual, density);
        const Real root = steps.ran_out ? stepped_root(quantile, large_residual, density) : steps.x;
        // Beyond the expansion's reach its residual is NaN: the steps stop there.
        if (!std::isnan(large_residual(root))) return rounded(root, large_residual, wide_residual, kTrusted, kFTie);
      }
      return rounded(newton(stepped_root(quantile, long_residual, density), wide_residual, density), wide_residual,
                     wide_residual);
    case FTails::kWide:
      break;
  }
  const auto wide_root = [&] { return stepped_root(quantile, wide_residual, density); };
  if (std::min(df1, df2) < kWideSmallDf) {
    return rounded_below_one_df(
        [&](const auto& residual, const auto& slope) { return stepped_root(quantile, residual, slope); }, p,
        kFArgumentError, long_residual, density, [&](Real f) { return f_log_slope(df1, df2, f); }, wide_residual,
        wide_root);
  }
  return rounded(wide_root(), wide_residual, wide_residual);
}

double critical_chi_square(double df, double p) {
  const Real first = chi_square_first(df, p);
  const auto residual_at = [&](Real x) { return chi_square_residual(df, p, x); };
  const auto density = [&](Real x) { return chi_square_density(df, x); };
  const auto wide_residual = [&](Real x) { return chi_square_residual_wide(df, p, x); };
  if (df < kWideSmallDf) {
    return refined_below_one_df(first, p, residual_at, density, [&](Real x) { return chi_square_log_slope(df, x); },
                                wide_residual);
  }
  return refined(first, residual_at, density, wide_residual);
}

}  // namespace bonferroni::exact
