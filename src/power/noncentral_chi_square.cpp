#include "exact/boost_tables.hpp"
#include "power/noncentral_chi_square.hpp"

#include <boost/math/special_functions/gamma.hpp>

#include "exact/wide.hpp"
#include "power/poisson_weights.hpp"
#include "power/tail_chains.hpp"

namespace bonferroni::power {
namespace {

namespace bm = boost::math;
using Policy = bm::policies::policy<bm::policies::overflow_error<bm::policies::ignore_error>,
                                    bm::policies::max_series_iterations<10000000>>;

// Above this shape, the long double incomplete gamma's power of y / a loses
// more than a double's last bit far out in the tails (df 78886, 40 standard
// deviations out: 1.6e-15): the first terms take 113 bits.
constexpr long double kWideShape = 500;

// A Poisson (lambda / 2) mixture of central chi-squared tails on df + 2j
// degrees of freedom. With a = df / 2 + j and y = x / 2, the upper tail
// Q(a, y) grows by e^-y y^a / Gamma(a + 1) from a to a + 1, the lower one
// falls by as much.
long double tail(double df, double lambda, double x, bool upper) {
  const PoissonWeights weights(lambda / 2);
  const long double y = x / 2.0L;
  const long double a = df / 2.0L + weights.mode();
  long double first = 0;
  long double step = 0;
  if (a > kWideShape) {
    const exact::Wide wa(a), wy(y);
    first = static_cast<long double>(upper ? bm::gamma_q(wa, wy, Policy()) : bm::gamma_p(wa, wy, Policy()));
    step = static_cast<long double>(bm::gamma_p_derivative(wa + 1, wy, Policy()));
  } else {
    first = upper ? bm::gamma_q(a, y, Policy()) : bm::gamma_p(a, y, Policy());
    step = bm::gamma_p_derivative(a + 1, y, Policy());
  }
  const ChainStart start{weights.mode(), weights.at_mode(), first, step, upper};
  return chain_sum(
      start, [&](long j) { return weights.ratio(j); }, [&](long j) { return y / (df / 2.0L + j + 1); });
}

}  // namespace

long double noncentral_chi_square_upper(double df, double lambda, double x) { return tail(df, lambda, x, true); }

long double noncentral_chi_square_lower(double df, double lambda, double x) { return tail(df, lambda, x, false); }

}  // namespace bonferroni::power
