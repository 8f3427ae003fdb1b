#include "families/chi_scale.hpp"

#include <cmath>
#include <numbers>

namespace bonferroni::families {
namespace {

// The remainder of Stirling's series for ln Gamma(a), a >= 10: eight terms
// leave less than 1e-22.
long double stirling_remainder(long double a) {
  static constexpr long double kTerms[] = {1.0L / 12,          -1.0L / 360,        1.0L / 1260,
                                           -1.0L / 1680,       1.0L / 1188,        -691.0L / 360360,
                                           1.0L / 156,         -3617.0L / 122400};
  const long double inverse_square = 1 / (a * a);
  long double power = 1 / a;
  long double sum = 0;
  for (const long double term : kTerms) {
    sum += term * power;
    power *= inverse_square;
  }
  return sum;
}

// ln C' = a ln a - a - ln Gamma(a) + ln 2 with a = df / 2. For a of 10 or
// more, Stirling's form takes the large parts off exactly:
// ln C' = ln 2 + (ln a - ln 2 pi) / 2 - remainder(a). Below, ln Gamma(a)
// comes from ln Gamma(a + n) by the recurrence.
long double log_constant(long double df) {
  const long double a = df / 2;
  const long double log_two_pi = std::log(2 * std::numbers::pi_v<long double>);
  if (a >= 10) return std::numbers::ln2_v<long double> + (std::log(a) - log_two_pi) / 2 - stirling_remainder(a);
  long double shifted = a;
  long double product = 1;
  while (shifted < 10) {
    product *= shifted;
    shifted += 1;
  }
  const long double log_gamma =
      (shifted - 0.5L) * std::log(shifted) - shifted + log_two_pi / 2 + stirling_remainder(shifted) - std::log(product);
  return a * std::log(a) - a - log_gamma + std::numbers::ln2_v<long double>;
}

// u - expm1(2u) / 2 = -sum_{n >= 2} 2^(n-1) u^n / n!, by the series near 0,
// where the difference loses the digits the peak needs.
long double log_shape(long double u) {
  if (std::fabs(u) >= 0.25L) return u - std::expm1(2 * u) / 2;
  long double term = u * u;  // 2^(n-1) u^n / n! at n = 2
  long double sum = 0;
  for (int n = 2; n < 40 && std::fabs(term) > 1e-22L * std::fabs(sum + term); ++n) {
    sum += term;
    term *= 2 * u / (n + 1);
  }
  return -(sum + term);
}

}  // namespace

LogChiScale::LogChiScale(double df) : df_(df), log_constant_(log_constant(df)) {}

long double LogChiScale::operator()(long double u) const { return log_constant_ + df_ * log_shape(u); }

}  // namespace bonferroni::families
