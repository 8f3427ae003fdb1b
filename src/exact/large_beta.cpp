#include "exact/boost_tables.hpp"
#include "exact/large_beta.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <boost/math/special_functions/erf.hpp>
#include <boost/math/special_functions/log1p.hpp>

namespace bonferroni::exact {
namespace {

namespace bm = boost::math;
namespace policies = bm::policies;
using Policy = policies::policy<policies::overflow_error<policies::ignore_error>>;

// Stirling's series for Gamma*(a): at a above 1e4 the next term is below 1e-23.
long double scaled_gamma(long double a) {
  return 1 + (1 / 12.0L + (1 / 288.0L - (139 / 51840.0L + 571 / (2488320.0L * a)) / a) / a) / a;
}

}  // namespace

bool takes_large_beta(double df1, double df2) {
  return std::isfinite(df1) && std::isfinite(df2) && std::min(df1, df2) >= kLargeBetaDf;
}

// The expansion. With x0 = p / r, the beta variable z = df1 f / (df2 + df1 f)
// and delta = z - x0, the lower tail I(z; p, q) is, exactly,
//   sqrt(r / (2 pi)) / S0 * integral from -inf to eta of e^(-r zeta^2 / 2) f(zeta) d zeta,
// where -zeta^2 / 2 = x0 ln(t / x0) + (1 - x0) ln((1 - t) / (1 - x0)) (zeta with
// the sign of t - x0), f(zeta) = sqrt(x0 (1 - x0)) zeta / (t - x0), f(0) = 1, and
// S0 = Gamma*(p) Gamma*(q) / Gamma*(r). Parting the integrand as
// f(0) + zeta g_0(zeta) and integrating by parts again and again gives
//   I = Phi(eta sqrt(r)) - e^-y / sqrt(2 pi r) (g_0(eta) + g_1(eta) / r + g_2(eta) / r^2 + g_3(eta) / r^3 + ...) / S0,
// y = r eta^2 / 2, with g_0 = (f - f(0)) / eta, g_(k + 1) = (g_k' - g_k'(0)) / eta; so
// the smaller tail is erfc(sqrt(y)) / 2 +- that sum's term, the upper one above
// f = 1. With s = df2 (f - 1) / (df2 + df1 f) and u = -df1 (f - 1) / (df2 + df1 f),
// y = -(p log1pmx(s) + q log1pmx(u)): two terms of one sign, no cancellation.
//
// f's series in zeta: with t - x0 = sqrt(x0 (1 - x0)) w, zeta = w sqrt(P(w)),
// P(w) = 1 + sum P_k w^k (P_k below), and by Lagrange's inversion f = zeta / w
// has b_1 = P_1 / 2 and, from n = 2 on,
// b_n = [w^n] P^(-(n - 1) / 2) / (1 - n), each power by Miller's recurrence.
// (b_2 = (1 / x0 + 1 / (1 - x0) - 1) / 12 is S0's 1 / r term, as it must be.)
//
// Its error, measured as the quantile's (the tail's error dT moves the root f by
// dT / (f g), g the density; f g / T is above 0.79 / sigma from the middle out,
// sigma = sqrt(1 / p + 1 / q) below 0.015 here), in units of 2^-64:
// - y's roundings (s, u, the two log1pmx and the sum: about 12 units of y)
//   are the tail's at a nearby f: y grows like (f - 1)^2 / (2 sigma^2), so a
//   relative error e in y moves f by about e |f - 1| / 2, under e / 6 within
//   the reach (|f - 1| below 0.34): 2 units; sqrt(y)'s rounding the same;
// - the erfc's own few units of the tail move f by them times
//   sigma / 0.79, below 1/10 of a unit;
// - the sum's term is at most about sqrt(2 y / r) |g_0| + 0.4 |g_0(0)| / sqrt(r),
//   with |g_0| near alpha / 3 or 1 / (3 alpha) (alpha = sqrt(q / p)): under
//   sqrt(2 y / min(p, q)) / 3 = 0.083 of the tail within the reach. Its e^-y
//   carries y units (y below 310), so its roundings are below 30 units of
//   the tail, again times sigma / 0.79: half a unit;
// - the series of g_0 to g_3 in eta: b_n is about 0.3 (m / 3.4)^(n - 1)
//   (m the larger of alpha and 1 / alpha, from x0 = 1e-5 to 1 - 1e-5), and
//   m |eta| is below sqrt(2 y / min(p, q)) = 0.25 within the reach, so each
//   term is below 1/13 of the last and the eighteen leave under 1e-19 of them;
// - the terms left out, g_4 / r^4 and beyond: their sum moves f by
//   sigma / sqrt(r) times its error (dT / (f g) at the tail's worst), which
//   against mpmath's continued fraction at 50 digits was at most 0.0002 units
//   at 2e4 df (equal df, or df1 or df2 half a million times the other, out to
//   22 deviations); without g_3 it was 3.5 units there, and 0.006 at 1e5,
//   each term about 1 / min(p, q) of the last.
// Together f moves by under 4 units of 2^-64, 1/500 of a double's ulp. The
// tests hold it to mpmath's references.
LargeBetaTails::LargeBetaTails(double df1, double df2)
    : df1_(df1),
      df2_(df2),
      p_(df1_ / 2),
      q_(df2_ / 2),
      r_(p_ + q_),
      s0_(std::sqrt(p_ * q_) / r_),
      reach_(std::min(kLargeBetaReach * std::min(p_, q_), kLargeBetaLargestY)),
      scaled_gammas_(scaled_gamma(p_) * scaled_gamma(q_) / scaled_gamma(r_)) {
  // P_k = 2 s0 ((-1)^k alpha^(k + 1) + alpha^-(k + 1)) / (k + 2), s0 = sqrt(p q) / r.
  const long double alpha = std::sqrt(df2_ / df1_);
  std::array<long double, kTerms + 1> series{};
  series[0] = 1;
  long double up = alpha;
  long double down = 1 / alpha;
  for (int k = 1; k <= kTerms; ++k) {
    up *= alpha;
    down /= alpha;
    series[k] = 2 * s0_ * ((k % 2 == 1 ? -up : up) + down) / (k + 2);
  }
  b_[0] = 1;
  b_[1] = series[1] / 2;
  std::array<long double, kTerms + 1> power{};
  for (int n = 2; n <= kTerms; ++n) {
    const long double exponent = -(n - 1) / 2.0L;
    power[0] = 1;
    for (int m = 1; m <= n; ++m) {
      long double sum = 0;
      for (int k = 1; k <= m; ++k) sum += ((exponent + 1) * k - m) * series[k] * power[m - k];
      power[m] = sum / m;
    }
    b_[n] = power[n] / (1 - n);
  }
}

long double LargeBetaTails::tail(Side side, long double f) const {
  const long double above = f - 1;
  const long double sum = df2_ + df1_ * f;
  const long double y =
      -(p_ * bm::log1pmx(df2_ * above / sum, Policy()) + q_ * bm::log1pmx(-df1_ * above / sum, Policy()));
  if (!(y <= reach_)) return std::numeric_limits<long double>::quiet_NaN();
  const long double eta = std::copysign(std::sqrt(2 * y / r_), above);
  // g_0 = sum b_(n + 1) eta^n, g_1 = sum (n + 2) b_(n + 3) eta^n,
  // g_2 = sum (n + 2) (n + 4) b_(n + 5) eta^n and
  // g_3 = sum (n + 2) (n + 4) (n + 6) b_(n + 7) eta^n, by Horner.
  long double g0 = 0;
  for (int n = kTerms - 1; n >= 0; --n) g0 = g0 * eta + b_[n + 1];
  long double g1 = 0;
  for (int n = kTerms - 3; n >= 0; --n) g1 = g1 * eta + (n + 2) * b_[n + 3];
  long double g2 = 0;
  for (int n = kTerms - 5; n >= 0; --n) g2 = g2 * eta + (n + 2) * (n + 4) * b_[n + 5];
  long double g3 = 0;
  for (int n = kTerms - 7; n >= 0; --n) g3 = g3 * eta + (n + 2) * (n + 4) * (n + 6) * b_[n + 7];
  const long double term = std::exp(-y) / std::sqrt(2 * bm::constants::pi<long double>() * r_) *
                           (g0 + (g1 + (g2 + g3 / r_) / r_) / r_) / scaled_gammas_;
  const bool smaller_is_upper = above >= 0;
  const long double smaller = bm::erfc(std::sqrt(y), Policy()) / 2 + (smaller_is_upper ? term : -term);
  // The larger tail, above 1/2, keeps its digits as 1 less the smaller.
  return (side == Side::kUpper) == smaller_is_upper ? smaller : 1 - smaller;
}

// t - x0 = s0 w with w = eta / f(eta), and f = q t / (p (1 - t)).
long double LargeBetaTails::first(double q) const {
  const long double eta = std::sqrt(2 / r_) * static_cast<long double>(bm::erfc_inv(2 * q, Policy()));
  long double f_of_eta = 0;
  for (int n = kTerms; n >= 0; --n) f_of_eta = f_of_eta * eta + b_[n];
  const long double delta = s0_ * eta / f_of_eta;
  return q_ * (p_ / r_ + delta) / (p_ * (q_ / r_ - delta));
}

}  // namespace bonferroni::exact
