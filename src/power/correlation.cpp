#include "exact/boost_tables.hpp"
#include "power/correlation.hpp"

#include <cmath>

#include <boost/math/special_functions/beta.hpp>
#include <boost/math/special_functions/erf.hpp>

#include "exact/wide.hpp"
#include "power/beta_chain.hpp"
#include "power/tail_chains.hpp"

namespace bonferroni::power {
namespace {

namespace bm = boost::math;
using Policy = bm::policies::policy<bm::policies::overflow_error<bm::policies::ignore_error>>;

// Given the x values, t = r sqrt(n - 2) / sqrt(1 - r^2) is noncentral t on
// n - 2 df with ncp theta sqrt(V), theta = rho / sqrt(1 - rho^2), V
// chi-squared on n - 1 df. Averaged over V, the Poisson series of the
// noncentral t's upper tail (Lenth's) becomes, with m = (n - 1) / 2,
// y = 1 - r^2 and I the regularised incomplete beta,
//   P(R > r) = 1/2 sum_k c_k I(y; (n - 2) / 2, (k + 1) / 2),
//   c_k = Gamma(m + k / 2) / (Gamma(m) Gamma(k / 2 + 1)) (1 - rho^2)^m rho^k,
// every term positive for rho >= 0. The odd terms change sign with rho, so
// P(|R| > r) is the even terms alone, twice: the negative binomial mixture
// of R^2's beta distributions. Each parity is a chain (tail_chains.hpp) in
// the beta's first parameter, b = j + 1/2 or j + 1, through
// I(y; (n - 2) / 2, b) = P(Beta(b, (n - 2) / 2) > r^2).

// c_k as a beta density: ibeta_derivative(m, k / 2 + 1, p) p / (m + k / 2) at
// p = 1 - rho^2, in 113 bits where a parameter passes kWideBetaParameter.
long double weight(long double m, long double half_k, long double p) {
  const long double a = m;
  const long double b = half_k + 1;
  if (a > kWideBetaParameter || b > kWideBetaParameter) {
    return static_cast<long double>(bm::ibeta_derivative(exact::Wide(a), exact::Wide(b), exact::Wide(p), Policy()) *
                                    exact::Wide(p) / (exact::Wide(m) + exact::Wide(half_k)));
  }
  return bm::ibeta_derivative(a, b, p, Policy()) * p / (m + half_k);
}

// One parity's chain: sum over j of c_(2j + odd) P(Beta(j + 1/2 + odd / 2, (n - 2) / 2) > r^2).
long double parity_sum(double n, double rho, double r, int odd) {
  const long double m = (n - 1) / 2.0L;
  const long double half_df = (n - 2) / 2.0L;
  const long double rho2 = static_cast<long double>(rho) * rho;
  const long double p = (1 - static_cast<long double>(rho)) * (1 + static_cast<long double>(rho));
  const long double x = static_cast<long double>(r) * r;
  const long double y = (1 - static_cast<long double>(r)) * (1 + static_cast<long double>(r));
  const long double shift = odd ? 0.5L : 0;
  // c at k + 2 over c at k: rho^2 (m + k / 2) / (k / 2 + 1), with k / 2 = j + shift.
  const auto weight_ratio = [&](long j) { return rho2 * (m + j + shift) / (j + shift + 1); };
  if (rho == 0) {
    if (odd) return 0;
    return beta_terms(0.5L, half_df, x, y, true).tail;
  }
  const long j0 = weights_mode(weight_ratio, static_cast<double>((m - 1) * rho2 / p));
  const long double b0 = j0 + 0.5L + shift;
  const BetaTerms first = beta_terms(b0, half_df, x, y, true);
  const ChainStart start{j0, weight(m, j0 + shift, p), first.tail,
                         first.step, true};
  return chain_sum(start, weight_ratio, [&](long j) { return beta_step_ratio(j + 0.5L + shift, half_df, x); });
}

double normal_upper(double z) { return bm::erfc(z / std::sqrt(2.0), Policy()) / 2; }

double fisher_mean(double n, double rho) { return std::atanh(rho) + rho / (2 * (n - 1)); }

}  // namespace

long double correlation_upper(double n, double rho, double r) {
  return (parity_sum(n, rho, r, 0) + parity_sum(n, rho, r, 1)) / 2;
}

long double correlation_beyond(double n, double rho, double r) { return parity_sum(n, std::fabs(rho), r, 0); }

double fisher_correlation_upper(double n, double rho, double r) {
  return normal_upper((std::atanh(r) - fisher_mean(n, rho)) * std::sqrt(n - 3));
}

double fisher_correlation_beyond(double n, double rho, double r) {
  const double mean = fisher_mean(n, rho);
  const double scale = std::sqrt(n - 3);
  return normal_upper((std::atanh(r) - mean) * scale) + normal_upper((std::atanh(r) + mean) * scale);
}

}  // namespace bonferroni::power
