#include "exact/boost_tables.hpp"
#include "power/noncentral_t.hpp"

#include "exact/p_values.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

#include <boost/math/distributions/non_central_t.hpp>
#include <boost/math/quadrature/gauss.hpp>
#include <boost/math/special_functions/erf.hpp>
#include <boost/math/special_functions/gamma.hpp>

namespace bonferroni::power {
namespace {

// Each tail is one integral of positive terms over the chi scale
// S = sqrt(V / df):
//   P(T > t) = E[Q(t S - ncp)],  P(T < t) = E[Q(ncp - t S)],
// Q the normal upper tail. Nothing cancels, whatever the signs of t and ncp,
// so the relative accuracy of the integrand is the integral's: the tails on
// the far side of the noncentrality (P(T < -30) at df 1e4, ncp 0.01, is
// 7.7e-190), which the usual Poisson series of incomplete beta functions
// reaches only through the difference of two sums, come out as well as the
// rest. Log-concave in s for df >= 1, the integrand has one peak, found by
// Newton's method; Gauss-Legendre panels cover it out to where it has fallen
// by e^-50.

namespace bm = boost::math;
using Real = long double;
using Policy = bm::policies::policy<bm::policies::overflow_error<bm::policies::ignore_error>>;

// Beyond this z, erfc(z / sqrt 2) leaves long double's range: Q, its
// logarithm and the Mills ratio come from the asymptotic series there.
constexpr Real kFarZ = 140;
constexpr Real kLogRootTwoPi = 0.918938533204672741780329736405617639861L;
constexpr Real kInvRootTwo = 0.707106781186547524400844362104849039284L;
// The integrand's fall, in logarithm, where the integral stops.
constexpr Real kFall = 50;
constexpr int kEdges = 6;
// The most halvings of a panel, and how near its halves must come to the
// whole: a few units of long double's last place, which its rounding of the
// integrand keeps any refinement from going below.
constexpr unsigned kDepth = 12;
constexpr Real kTolerance = 0x1p-58L;

// The Mills ratio phi(z) / Q(z) far out: z / (1 - 1/z^2 + 3/z^4 - 15/z^6).
Real far_mills(Real z) {
  const Real w = 1 / (z * z);
  return z / (1 - w * (1 - w * (3 - 15 * w)));
}

Real normal_upper(Real z) { return bm::erfc(z * kInvRootTwo, Policy()) / 2; }

// In double where `coarse`: the peak and the ends need only a few digits.
Real log_normal_upper(Real z, bool coarse = false) {
  if (coarse && z < 35) return std::log(std::erfc(static_cast<double>(z * kInvRootTwo)) / 2);
  if (z < kFarZ) return std::log(normal_upper(z));
  return -z * z / 2 - kLogRootTwoPi - std::log(far_mills(z));
}

Real mills(Real z, bool coarse = false) {
  if (coarse && z < 35) {
    const double x = static_cast<double>(z);
    return std::exp(-x * x / 2 - static_cast<double>(kLogRootTwoPi)) / (std::erfc(x * static_cast<double>(kInvRootTwo)) / 2);
  }
  if (z < kFarZ) return std::exp(-z * z / 2 - kLogRootTwoPi) / normal_upper(z);
  return far_mills(z);
}

// log Gamma(a) - ((a - 1/2) log a - a + log(2 pi) / 2), by Stirling's series.
Real stirling_correction(Real a) {
  constexpr std::array<Real, 8> kCoefficients = {1.0L / 12,     -1.0L / 360,  1.0L / 1260,         -1.0L / 1680,
                                                 1.0L / 1188,   -691.0L / 360360, 1.0L / 156, -3617.0L / 122400};
  const Real w = 1 / (a * a);
  Real sum = 0;
  for (auto c = kCoefficients.rbegin(); c != kCoefficients.rend(); ++c) sum = sum * w + *c;
  return sum / a;
}

// log(1 + u) - u for |u| < 1/2: with w = u / (2 + u), log(1 + u) is
// 2 atanh(w) = 2 (w + w^3 / 3 + ...) and 2 w - u = -u^2 / (2 + u), so the
// difference comes without cancellation from a series in w^2 <= 1/25 (a
// fifth of the cost of Boost's series in u).
template <typename T>
T log1p_minus(T u) {
  const T w = u / (2 + u);
  const T w2 = w * w;
  T power = w * w2;
  T sum = 0;
  for (int k = 3; k < 80; k += 2) {
    const T term = power / k;
    sum += term;
    if (std::fabs(term) <= std::fabs(sum) * T(0x1p-66L)) break;
    power *= w2;
  }
  return -u * u / (2 + u) + 2 * sum;
}

// The integrand exp(log g(s)) Q(alpha s + beta), g the density of S:
// g(s) = 2 (df/2)^(df/2) s^(df - 1) e^(-df s^2 / 2) / Gamma(df / 2).
class Integrand {
 public:
  // `coarse`: the tail is known to be below 2^-12 of what it is added to, so
  // each value is worked out in double (a few units of 1e-16 of the tail),
  // which leaves the sum's last bits as they are at a fraction of the cost.
  Integrand(Real df, Real alpha, Real beta, bool coarse) : df_(df), alpha_(alpha), beta_(beta), coarse_(coarse) {
    // log g(s) = c + (df - 1) log s - df (s^2 - 1) / 2, with
    // c = log 2 + a log a - a - log Gamma(a), a = df / 2: at large df the
    // terms cancel to log(df / pi) / 2 less Stirling's correction.
    const Real a = df / 2;
    constant_ = a >= 16 ? std::log(df / std::numbers::pi_v<Real>) / 2 - stirling_correction(a)
                        : std::log(Real(2)) + a * std::log(a) - a - bm::lgamma(a, Policy());
  }

  // With s = 1 + u near 1, df (log(1 + u) - u - u^2 / 2) - log(1 + u), whose
  // terms keep their digits at a large df, where s stays near 1. In T, long
  // double or (coarse) double.
  template <typename T = Real>
  T log_density(T s) const {
    const T u = s - 1;
    const T df = static_cast<T>(df_);
    const T constant = static_cast<T>(constant_);
    if (std::fabs(u) < T(0.5)) return constant + df * (log1p_minus(u) - u * u / 2) - std::log1p(u);
    // At s = 0 only df 1's density is not 0 (0 log 0 would be NaN).
    const T power = df == 1 ? 0 : (df - 1) * std::log(s);
    return constant + power - df * (s * s - 1) / 2;
  }

  Real log_value(Real s) const { return log_density(s) + log_normal_upper(alpha_ * s + beta_, coarse_); }

  Real df() const { return df_; }
  Real alpha() const { return alpha_; }
  Real beta() const { return beta_; }

  Real value(Real s) const {
    const Real z = alpha_ * s + beta_;
    if (coarse_ && z < 35) {
      return std::exp(log_density(static_cast<double>(s))) * std::erfc(static_cast<double>(z * kInvRootTwo)) / 2;
    }
    if (z < kFarZ) return std::exp(log_density(s)) * normal_upper(z);
    return std::exp(log_density(s) + log_normal_upper(z));
  }

  // The first and second derivatives of the logarithm.
  Real slope(Real s) const { return (df_ - 1) / s - df_ * s - alpha_ * mills(alpha_ * s + beta_, coarse_); }
  Real curvature(Real s) const {
    const Real z = alpha_ * s + beta_;
    const Real m = mills(z, coarse_);
    return -(df_ - 1) / s / s - df_ - alpha_ * alpha_ * m * (m - z);
  }

 private:
  Real df_;
  Real alpha_;
  Real beta_;
  bool coarse_;
  Real constant_ = 0;
};

// The peak of the log-concave integrand on s >= 0: Newton's method kept
// inside a bracket of the slope's sign change.
Real peak_of(const Integrand& f) {
  Real low = 0;
  Real high = 1;
  while (f.slope(high) > 0) {
    low = high;
    high *= 2;
  }
  // At df 1 the slope at 0 is finite: the peak may be 0 itself.
  if (low == 0 && !(f.slope(std::numeric_limits<Real>::min()) > 0)) return 0;
  Real s = (low + high) / 2;
  for (int step = 0; step < 100; ++step) {
    const Real slope = f.slope(s);
    if (slope > 0) low = s; else high = s;
    const Real next = s - slope / f.curvature(s);
    const Real moved = next > low && next < high ? next : (low + high) / 2;
    if (std::fabs(moved - s) <= s * 0x1p-40L || high - low <= high * 0x1p-60L) return moved;
    s = moved;
  }
  return s;
}

// The integral of a smooth panel by Gauss-Legendre, halved until the halves
// agree with the whole. (Boost's adaptive Gauss-Kronrod estimates its error
// from the embedded Gauss rule with a floor of 50 units of the last place,
// which a long double result never meets: it halves to its last level.)
// The halves are asked to agree to a part of `scale`, the whole integral's
// first estimate, so that panels far out in its tails cost no refinement.
template <typename Integrand>
Real refined(const Integrand& integrand, Real from, Real to, Real whole, Real scale, unsigned depth) {
  using Gauss = bm::quadrature::gauss<Real, 15>;
  const Real middle = from + (to - from) / 2;
  const Real left = Gauss::integrate(integrand, from, middle);
  const Real right = Gauss::integrate(integrand, middle, to);
  const Real sum = left + right;
  if (depth == 0 || std::fabs(sum - whole) <= scale * kTolerance) return sum;
  return refined(integrand, from, middle, left, scale, depth - 1) +
         refined(integrand, middle, to, right, scale, depth - 1);
}

// The integral over s >= 0, to a long double's last bits of itself plus
// `beside`, in panels between the ends where the integrand
// has fallen by e^-kFall from its peak.
Real integral(const Integrand& f, Real beside) {
  const Real peak = peak_of(f);
  const Real top = f.log_value(peak);
  const Real width = 1 / std::sqrt(-f.curvature(std::max(peak, std::numeric_limits<Real>::min())));
  // Log-concave, the integrand falls at least as fast as a Gaussian of that
  // width near the peak and exponentially beyond: a few doublings reach the ends.
  Real low = 0;
  for (Real k = 8; peak > 0 && k < 0x1p40L; k *= 2) {
    low = std::max(Real(0), peak - k * width);
    if (low == 0 || f.log_value(low) < top - kFall) break;
  }
  Real high = peak + 8 * width;
  for (Real k = 16; k < 0x1p40L && !(f.log_value(high) < top - kFall); k *= 2) high = peak + k * width;
  // The peak is a panel's edge, and so are the point where the normal factor
  // turns (alpha s + beta = 0) and the points 10 / |alpha| either side, where
  // it is within e^-50 of 0 and of 1: a shoulder that narrow can lie far from
  // the peak (df 2, t 278, ncp 83) or at a panel's edge, where Gauss-Legendre
  // nodes would pass it by. Each panel is refined until it holds to a long
  // double's last bits.
  const Real turn = f.alpha() != 0 ? -f.beta() / f.alpha() : peak;
  const Real reach = f.alpha() != 0 ? 10 / std::fabs(f.alpha()) : 0;
  // Edges outside [low, high] are moved to its ends, leaving empty panels.
  std::array<Real, kEdges> edges = {low, peak, high, turn - reach, turn, turn + reach};
  for (Real& edge : edges) edge = std::clamp(edge, low, high);
  std::sort(edges.begin(), edges.end());
  constexpr int count = kEdges;
  // Each panel's integrand: in v = s^df where a fractional df below 2 makes
  // s^(df - 1) singular at 0 (value(s) s / (df v) is smooth), else in s.
  const Real df = f.df();
  const auto in_s = [&](Real s) { return f.value(s); };
  const auto in_v = [&](Real v) {
    if (!(v > 0)) return Real(0);
    const Real s = std::pow(v, 1 / df);
    return f.value(s) * s / (df * v);
  };
  const auto singular = [&](int i) { return edges[i] == 0 && df < 2 && df != 1; };
  using Gauss = bm::quadrature::gauss<Real, 15>;
  std::array<Real, kEdges> first{};
  Real scale = 0;
  for (int i = 0; i + 1 < count; ++i) {
    if (!(edges[i + 1] > edges[i])) continue;
    first[i] = singular(i) ? Gauss::integrate(in_v, Real(0), std::pow(edges[i + 1], df))
                           : Gauss::integrate(in_s, edges[i], edges[i + 1]);
    scale += first[i];
  }
  scale += beside;
  Real sum = 0;
  for (int i = 0; i + 1 < count; ++i) {
    if (!(edges[i + 1] > edges[i])) continue;
    sum += singular(i) ? refined(in_v, Real(0), std::pow(edges[i + 1], df), first[i], scale, kDepth)
                       : refined(in_s, edges[i], edges[i + 1], first[i], scale, kDepth);
  }
  return sum;
}

// Boost's long double noncentral t holds where t and ncp are on one side of
// 0: there its Poisson series of incomplete beta functions adds positive
// terms, and measured against mpmath it keeps a double's last bits (within
// 2e-16 on every point of the tests), at a tenth of the integral's cost. On
// the far side of the noncentrality its series is a difference of two sums and
// loses every digit; beyond 1e5 df it is not measured: the integral takes both.
constexpr double kBoostLargestDf = 1e5;

bool boost_holds(double df, double ncp, double t) {
  return df <= kBoostLargestDf && ((t >= 0 && ncp >= 0) || (t <= 0 && ncp <= 0));
}

using BoostPolicy = bm::policies::policy<bm::policies::overflow_error<bm::policies::ignore_error>,
                                         bm::policies::evaluation_error<bm::policies::ignore_error>>;

Real boost_tail(double df, double ncp, double t, bool upper) {
  // The mirror image puts t and ncp at or above 0.
  if (t < 0 || ncp < 0) return boost_tail(df, -ncp, -t, !upper);
  const bm::non_central_t_distribution<Real, BoostPolicy> distribution(df, ncp);
  return upper ? bm::cdf(bm::complement(distribution, Real(t))) : bm::cdf(distribution, Real(t));
}

// Whether a tail on the far side of the noncentrality (t and ncp of opposite
// signs; the sign of t is its side) is below 2^-12 of `beside`: with
// Q(a + b) <= e^(-ab - b^2/2) Q(a) for a, b >= 0, the tail is at most
// e^(-ncp^2 / 2) times the central tail at |t|.
bool far_below(double df, double ncp, double t, long double beside) {
  if (!(beside > 0) || (t >= 0) == (ncp >= 0) || t == 0) return false;
  const Real bound = std::exp(-Real(ncp) * ncp / 2) * exact::p_value_t(df, std::fabs(t), 1);
  return bound <= beside * 0x1p-12L;
}

}  // namespace

long double noncentral_t_upper(double df, double ncp, double t, long double beside) {
  if (boost_holds(df, ncp, t)) return boost_tail(df, ncp, t, true);
  return integral(Integrand(df, t, -Real(ncp), far_below(df, ncp, t, beside)), beside);
}

long double noncentral_t_lower(double df, double ncp, double t, long double beside) {
  if (boost_holds(df, ncp, t)) return boost_tail(df, ncp, t, false);
  return integral(Integrand(df, -Real(t), ncp, far_below(df, -ncp, -t, beside)), beside);
}

}  // namespace bonferroni::power
