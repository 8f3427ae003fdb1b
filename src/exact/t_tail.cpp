#include "exact/boost_tables.hpp"
#include "exact/t_tail.hpp"

#include "exact/wide.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

#include <boost/math/distributions/students_t.hpp>

namespace bonferroni::exact {
namespace {

namespace bm = boost::math;
namespace policies = bm::policies;
using Plain = policies::policy<policies::overflow_error<policies::ignore_error>, policies::promote_double<false>>;

// 1 / (a B(a, 1/2)) = Gamma(a + 1/2) / (sqrt(pi) Gamma(a + 1)) for a = df / 2,
// up to kTableDf from a table worked out in 113 bits and rounded once: 2 / pi
// at 1 df, 1/2 at 2, and each next but one by (df + 1) / (df + 2).
constexpr int kTableDf = 1000;
using Constants = std::array<long double, kTableDf + 1>;

Constants make_constants() {
  Constants constants{};
  Wide odd = 2 / bm::constants::pi<Wide>();
  Wide even = Wide(1) / 2;
  for (int df = 1; df <= kTableDf; ++df) {
    Wide& running = df % 2 == 1 ? odd : even;
    if (df > 2) running = running * (df - 1) / df;
    constants[static_cast<std::size_t>(df)] = static_cast<long double>(running);
  }
  return constants;
}

// Above the table, from the asymptotic series
//   Gamma(a + 1/2) / Gamma(a) = sqrt(a) (1 - 1/(8a) + 1/(128a^2) + 5/(1024a^3)
//     - 21/(32768a^4) - 399/(262144a^5) + 869/(4194304a^6) + 39325/(33554432a^7) - ...),
// whose next term, about 1.6e-4 / a^8, is below 1e-25 relative for a above
// 500; the series and the square root leave about 2 u.
long double prefix_constant(double df) {
  if (df <= kTableDf) {
    static const Constants constants = make_constants();
    return constants[static_cast<std::size_t>(df)];
  }
  const long double a = static_cast<long double>(df) / 2;
  const long double w = 1 / a;
  const long double series =
      1 + w * (-1.0L / 8 +
               w * (1.0L / 128 +
                    w * (5.0L / 1024 +
                         w * (-21.0L / 32768 +
                              w * (-399.0L / 262144 + w * (869.0L / 4194304 + w * (39325.0L / 33554432)))))));
  return series / std::sqrt(bm::constants::pi<long double>() * a);
}

// The continued fraction of I(x; a, 1/2) = prefix / g(1), where
// g(k) = 1 + d(k) / g(k + 1),
// d(2m+1) = p / q = -(a + m)(a + m + 1/2) x / ((a + 2m)(a + 2m + 1)),
// d(2m+2) = p' / q' = -(m + 1)(m + 1/2) x / ((a + 2m + 1)(a + 2m + 2)).

constexpr int kMostPairs = 2000;

// The fraction by its convergents' three-term recurrence in double (each
// level scaled by its q, so that no step divides, and the convergents by 1 / A
// where A passes 2^200, so that they stay in range), and how deep
// backward_fraction goes for long double. How far a level moves the value,
// relatively, is |A(k) B(k-1) - A(k-1) B(k)| / |A(k) B(k-1)|, and the
// determinant in it is the product of the numerators: a product, so it keeps
// its digits where the value does not. Once each level of two pairs in a row
// moved it by at most 2^-52 (the odd levels move it most: the even ones' d
// are small where m is small beside a), the moves shrink at about the rate of
// the last two pairs, so the pairs that take them down to 2^-68 (1 - rate),
// where what is left of the tail is below 2^-68, follow, and 4 more. No depth where that takes
// more than kMostPairs. Where t^2 is small beside df, 1 + d(1) cancels down to
// about 2 t^2 / df and the value loses as many digits (backward_fraction has
// them).
struct Forward {
  double value;
  // Pairs to 2^-52 and to 2^-68.
  int converged;
  int pairs;
};

Forward forward_fraction(double a, double x) {
  double a_before = 1;
  double b_before = 0;
  double a_now = 1;
  double b_now = 1;
  double q_before = 1;
  double determinant = 1;
  double moved = 0;
  int quiet = 0;
  for (int m = 0; m < kMostPairs; ++m) {
    const double odd_p = -(a + m) * (a + m + 0.5) * x;
    const double odd_q = (a + 2 * m) * (a + 2 * m + 1);
    const double next_a = odd_q * a_now + q_before * odd_p * a_before;
    const double next_b = odd_q * b_now + q_before * odd_p * b_before;
    determinant *= q_before * odd_p;
    // The odd level moves the value most (the even ones' d are small where
    // m is small beside a), so both levels' moves are held to the tolerance.
    const double before = moved;
    moved = std::fabs(determinant / (next_a * b_now));
    const double even_p = -(m + 1) * (m + 0.5) * x;
    const double even_q = (a + 2 * m + 1) * (a + 2 * m + 2);
    a_before = next_a;
    b_before = next_b;
    a_now = even_q * next_a + odd_q * even_p * a_now;
    b_now = even_q * next_b + odd_q * even_p * b_now;
    determinant *= odd_q * even_p;
    q_before = even_q;
    const bool even_quiet = std::fabs(determinant) <= std::fabs(a_now * b_before) * 0x1p-52;
    if (std::fabs(a_now) > 0x1p200) {
      const double scale = 1 / a_now;
      a_before *= scale;
      b_before *= scale;
      b_now *= scale;
      a_now = 1;
      determinant *= scale * scale;
    }
    quiet = moved <= 0x1p-52 && even_quiet ? quiet + 1 : 0;
    if (quiet == 2) {
      // From 2^-52 on to 2^-68 at the rate of the last two pairs, and 4 more.
      const double rate = std::clamp(before > 0 ? moved / before : 0.5, 0.05, 0.995);
      const double more = (16 * std::numbers::ln2 - std::log1p(-rate)) / -std::log(rate);
      return {b_now / a_now, m + 1, m + 1 + static_cast<int>(std::ceil(more)) + 4};
    }
  }
  return {std::numeric_limits<double>::quiet_NaN(), 0, 0};
}

// 1 / g(1), from the level 2 pairs + 1 up, g there taken as 1.
// Each pair of levels is one step: with g(2m+3) = N / D,
//   g(2m+1) = (r q' N + q p' D) / (q (q' N + p' D)),
// where r = q + p, that is q (1 + d(2m+1)), is written with y = 1 - x as
//   r = 2am + 3m^2 + a/2 + 3m/2 + (a + m)(a + m + 1/2) y,
// a sum of positive terms where the forward recurrence cancelled. The one
// difference left, r q' N + q p' D, takes off at most about 2/5 of its first
// term (a quarter at the deep levels), and so does q' N + p' D: each step
// adds a few roundings, and an error in g(2m+3) reaches g(2m+1) scaled down
// by that same ratio, so the value keeps a few u. The truncation: taking g as
// 1 at the deepest level is the convergent of that order, which forward_fraction
// chose to lie within 2^-68 of the value.
template <typename Real>
Real backward_fraction(Real a, Real x, Real y, int pairs) {
  Real numerator = 1;
  Real denominator = 1;
  for (int m = pairs - 1; m >= 0; --m) {
    const Real odd_q = (a + 2 * m) * (a + 2 * m + 1);
    const Real r = (2 * a * m + Real(3) * m * m + a / 2 + Real(1.5) * m) + (a + m) * (a + m + Real(0.5)) * y;
    const Real even_q = (a + 2 * m + 1) * (a + 2 * m + 2);
    const Real even_p = -(m + 1) * (m + Real(0.5)) * x;
    // The products of the q and p come first, off the chain of N and D.
    const Real cross = odd_q * even_p;
    const Real next_numerator = r * even_q * numerator + cross * denominator;
    denominator = odd_q * even_q * numerator + cross * denominator;
    numerator = next_numerator;
    // N and D grow by up to q q' a step (6e38 at 1e10 df): scaled back once
    // either passes 2^200, which keeps them inside double's range too.
    if (std::fabs(numerator) > 0x1p200 || std::fabs(denominator) > 0x1p200) {
      const Real scale = 1 / numerator;
      denominator *= scale;
      numerator = 1;
    }
  }
  return denominator / numerator;
}

// x^n for a whole n >= 0 by repeated squaring.
long double whole_power(long double x, std::uint64_t n) {
  long double result = 1;
  while (true) {
    if (n & 1) result *= x;
    n >>= 1;
    if (n == 0) return result;
    x *= x;
  }
}

}  // namespace

bool takes_own_t_tail(double df) { return df >= 1 && df <= kOwnTailLargestDf && std::floor(df) == df; }

std::optional<TailAndDensity> t_upper_tail(double df, long double t, int pairs) {
  if (!(t > 0) || !std::isfinite(t) || pairs < 1) return std::nullopt;
  const long double n = df;
  const long double a = n / 2;
  const long double t2 = t * t;
  const long double x = n / (n + t2);
  const long double y = t2 / (n + t2);
  long double power = 0;
  if (x <= 0.5L) {
    power = whole_power(x, static_cast<std::uint64_t>(df / 2));
    if (std::fmod(df, 2) == 1) power *= std::sqrt(x);
  } else {
    power = std::exp(-a * std::log1p(t2 / n));
  }
  const long double prefix = prefix_constant(df) * power * std::sqrt(y);
  if (!(prefix >= std::numeric_limits<long double>::min() * 0x1p64L)) return std::nullopt;
  const long double continued = backward_fraction(a, x, y, pairs);
  if (!std::isfinite(continued) || !(continued > 0)) return std::nullopt;
  return TailAndDensity{prefix * continued / 2, a * prefix / t};
}

std::optional<FirstValue> t_first_value(double df, double q) {
  double t = 0;
  if (df == 1) {
    t = 1 / std::tan(std::numbers::pi * q);
  } else if (df == 2) {
    t = (1 - 2 * q) / std::sqrt(2 * q * (1 - q));
  } else {
    try {
      t = -bm::detail::inverse_students_t_hill(df, q, Plain());
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }
  const double a = df / 2;
  const double log_q = std::log(q);
  const double log_constant = std::log(static_cast<double>(prefix_constant(df)));
  // While the value is small the forward recurrence runs at every step; once
  // it is large, the depth it settled at serves the later steps, whose t is near.
  Forward forward{0, 0, 0};
  for (int step = 0; step < 40; ++step) {
    if (!(t > 0) || !std::isfinite(t)) return std::nullopt;
    // log x and log y without forming t^2, which may leave the double range
    // (df / t^2 may fall below it).
    const double ratio = df / t / t;
    const double log_y = -std::log1p(ratio);
    const double log_x = ratio <= 1 ? std::log(df) - 2 * std::log(t) + log_y : -std::log1p(1 / ratio);
    const double x = ratio / (1 + ratio);
    // Where the forward recurrence cancels (a large value), the backward
    // evaluation in double, 4 pairs beyond where the forward one settled.
    double value = 0;
    if (forward.value <= 16) {
      forward = forward_fraction(a, x);
      if (!(forward.value > 0) || !std::isfinite(forward.value)) return std::nullopt;
      value = forward.value;
    }
    if (forward.value > 16) value = backward_fraction(a, x, 1 / (1 + ratio), forward.converged + 4);
    if (!(value > 0) || !std::isfinite(value)) return std::nullopt;
    const double g = log_constant + a * log_x + log_y / 2 + std::log(value / 2) - log_q;
    // Halley's step on g(t) = log tail - log q: g' = -rho with rho = density /
    // tail = 2a / (t value), and g'' = -rho (f' / f + rho) with the density's
    // f' / f = -(df + 1) t / (df + t^2). Where the correction is large (far
    // from the root), Newton's step alone.
    const double rho = 2 * a / (t * value);
    const double newton = g / rho;
    const double curvature = ((df + 1) / (t * (1 + ratio)) - rho) / rho;
    const double correction = 1 - g * curvature / 2;
    const double change = correction >= 0.5 && correction <= 2 ? newton / correction : newton;
    // A step across 0 leaves the side the tail is written for: halve instead.
    t = t + change > 0 ? t + change : t / 2;
    if (std::fabs(change) <= t * 0x1p-20) return FirstValue{t, forward.pairs};
  }
  return std::nullopt;
}

}  // namespace bonferroni::exact
