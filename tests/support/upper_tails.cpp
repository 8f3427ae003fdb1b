/*
 * Computes upper tail probabilities by reducing the t, r, F and chi-square statistics to a
 * regularized incomplete gamma or beta function, and the normal one to erfc. Both incomplete
 * functions take their leading factor through logarithms and choose the expansion by where x lies.
 * One that does not settle within the term limit gives NaN, which carries through the callers'
 * arithmetic to the result.
 */
#include "support/upper_tails.hpp"

#include <cmath>
#include <limits>

namespace bonferroni::test_support {
namespace {

constexpr long double kEpsilon = std::numeric_limits<long double>::epsilon();
// Takes the place of a vanishing divisor in the Lentz steps; it needs the exponent range of an
// extended long double.
constexpr long double kTiny = 1e-4000L;
constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();
// Far more terms than any argument of the tests needs (about sqrt(a) for a
// shape a near x): a sum cut off here is a failure of the check, not a value.
constexpr int kMostTerms = 50'000'000;

long double away_from_zero(long double v) { return std::fabs(v) < kTiny ? kTiny : v; }

// The continued fraction of I_x(a, b) by the modified Lentz method.
long double beta_fraction(long double a, long double b, long double x) {
  long double c = 1;
  // The first odd coefficient, with m = 0, reduces to -(a + b) x / (a + 1) and is taken here, so
  // the loop starts at m = 1.
  long double d = 1 / away_from_zero(1 - (a + b) * x / (a + 1));
  long double h = d;
  for (int m = 1; m < kMostTerms; ++m) {
    const long double m2 = 2.0L * m;
    const long double even = m * (b - m) * x / ((a + m2 - 1) * (a + m2));
    d = 1 / away_from_zero(1 + even * d);
    c = away_from_zero(1 + even / c);
    h *= d * c;
    const long double odd = -(a + m) * (a + b + m) * x / ((a + m2) * (a + m2 + 1));
    d = 1 / away_from_zero(1 + odd * d);
    c = away_from_zero(1 + odd / c);
    const long double delta = d * c;
    h *= delta;
    if (std::fabs(delta - 1) < kEpsilon) return h;
  }
  return kNaN;
}

// log(x^a y^b / (a B(a, b))).
long double log_beta_front(long double a, long double b, long double x, long double y) {
  return a * std::log(x) + b * std::log(y) - (std::lgamma(a) + std::lgamma(b) - std::lgamma(a + b)) -
         std::log(a);
}

}  // namespace

long double gamma_upper(long double a, long double x) {
  if (x <= 0) return 1;
  const long double log_front = a * std::log(x) - x - std::lgamma(a);
  if (x < a + 1) {
    // The series of P(a, x) = 1 - Q(a, x).
    long double term = 1 / a;
    long double sum = term;
    for (int n = 1; n < kMostTerms; ++n) {
      // Since x < a + 1, the factor is below 1 from the start and the terms shrink. For a = x = 1
      // they are 1, 1/2, 1/6 and so on, summing to e - 1, which gives 1 - (e - 1)/e = 0.368.
      term *= x / (a + n);
      sum += term;
      if (term < sum * kEpsilon) return 1 - std::exp(log_front) * sum;
    }
    return kNaN;
  }
  // The continued fraction of Q(a, x), modified Lentz.
  long double b = x + 1 - a;
  long double c = 1 / kTiny;
  long double d = 1 / b;
  long double h = d;
  for (int n = 1; n < kMostTerms; ++n) {
    const long double step = -n * (n - a);
    b += 2;
    d = 1 / away_from_zero(step * d + b);
    c = away_from_zero(b + step / c);
    const long double delta = d * c;
    h *= delta;
    if (std::fabs(delta - 1) < kEpsilon) return std::exp(log_front) * h;
  }
  return kNaN;
}

long double beta_lower(long double a, long double b, long double x, long double y) {
  if (x <= 0) return 0;
  if (y <= 0) return 1;
  // The fraction converges quickly below this point; above it, I_x(a, b) = 1 - I_y(b, a), so both
  // pairs of arguments swap.
  if (x < (a + 1) / (a + b + 2)) return std::exp(log_beta_front(a, b, x, y)) * beta_fraction(a, b, x);
  return 1 - std::exp(log_beta_front(b, a, y, x)) * beta_fraction(b, a, y);
}

long double tail_above_z(long double z) { return std::erfc(z / std::sqrt(2.0L)) / 2; }

long double tail_above_t(long double df, long double t) {
  if (t < 0) return 1 - tail_above_t(df, -t);
  const long double t2 = t * t;
  // The beta function gives both tails together, hence the half: df = 1 and t = 1 give x = y =
  // 1/2, then 1/2, then 0.25.
  return beta_lower(df / 2, 0.5L, df / (df + t2), t2 / (df + t2)) / 2;
}

long double tail_above_r(long double df, long double r) {
  if (r < 0) return 1 - tail_above_r(df, -r);
  if (r >= 1) return 0;
  // The product keeps the digits that 1 - r * r would lose for r near 1.
  return beta_lower(df / 2, 0.5L, (1 - r) * (1 + r), r * r) / 2;
}

long double tail_above_f(long double df1, long double df2, long double f) {
  // With infinite df2, df1 * f follows the chi-square distribution with df1 degrees of freedom.
  if (std::isinf(df2)) return gamma_upper(df1 / 2, df1 * f / 2);
  const long double spread = df1 * f;
  return beta_lower(df2 / 2, df1 / 2, df2 / (df2 + spread), spread / (df2 + spread));
}

long double tail_above_chi_square(long double df, long double x) { return gamma_upper(df / 2, x / 2); }

}  // namespace bonferroni::test_support
