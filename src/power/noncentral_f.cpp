#include "power/noncentral_f.hpp"

#include "power/beta_chain.hpp"
#include "power/poisson_weights.hpp"
#include "power/tail_chains.hpp"

namespace bonferroni::power {
namespace {

// A Poisson (lambda / 2) mixture of central F tails: with x = df1 f / (df2 +
// df1 f), P(F > f) is the sum of w_j P(Beta(df1 / 2 + j, df2 / 2) > x), and
// the lower tail the same with the lower beta tails.
long double tail(double df1, double df2, double lambda, double f, bool upper) {
  const long double scaled = static_cast<long double>(df1) * f;
  const long double x = scaled / (df2 + scaled);
  const long double y = df2 / (df2 + scaled);
  const PoissonWeights weights(lambda / 2);
  const long double a = df1 / 2.0L + weights.mode();
  const long double b = df2 / 2.0L;
  const BetaTerms first = beta_terms(a, b, x, y, upper);
  const ChainStart start{weights.mode(), weights.at_mode(), first.tail, first.step, upper};
  return chain_sum(
      start, [&](long j) { return weights.ratio(j); },
      [&](long j) { return beta_step_ratio(df1 / 2.0L + j, b, x); });
}

}  // namespace

long double noncentral_f_upper(double df1, double df2, double lambda, double f) {
  return tail(df1, df2, lambda, f, true);
}

long double noncentral_f_lower(double df1, double df2, double lambda, double f) {
  return tail(df1, df2, lambda, f, false);
}

}  // namespace bonferroni::power
