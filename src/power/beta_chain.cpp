/*
 * Works out a beta tail and the step to the tail at a + 1, evaluating both at the smaller of x and
 * y. Past kWideBetaParameter the arithmetic stays in 113 bits until the results are rounded to
 * long double.
 */
#include "exact/boost_tables.hpp"
#include "power/beta_chain.hpp"

#include <algorithm>

#include <boost/math/special_functions/beta.hpp>

#include "exact/beta_tail.hpp"
#include "exact/wide.hpp"

namespace bonferroni::power {
namespace {

namespace bm = boost::math;
using Policy = bm::policies::policy<bm::policies::overflow_error<bm::policies::ignore_error>,
                                    bm::policies::max_series_iterations<10000000>>;
using exact::Side;
using exact::Wide;

}  // namespace

BetaTerms beta_terms(long double a, long double b, long double x, long double y, bool upper) {
  // Boost is given the smaller of x and y: it takes 1 - x inside.
  const bool x_small = x <= y;
  // Swapping to y mirrors the distribution, so the tail flips too: the upper tail at x = 0.9 is
  // the lower tail of Beta(b, a) at y = 0.1.
  const Side side = upper == x_small ? Side::kUpper : Side::kLower;
  BetaTerms terms;
  if (std::max(a, b) > kWideBetaParameter) {
    const Wide wa(a), wb(b), wx(x), wy(y);
    const Wide tail = x_small ? (upper ? bm::ibetac(wa, wb, wx, Policy()) : bm::ibeta(wa, wb, wx, Policy()))
                              : (upper ? bm::ibeta(wb, wa, wy, Policy()) : bm::ibetac(wb, wa, wy, Policy()));
    const Wide density = x_small ? bm::ibeta_derivative(wa, wb, wx, Policy()) : bm::ibeta_derivative(wb, wa, wy, Policy());
    terms.tail = static_cast<long double>(tail);
    // The density is x^(a-1) y^(b-1) / Beta(a, b), the same after the swap, so the divisor stays a
    // in both cases.
    terms.step = static_cast<long double>(density * wx * wy / wa);
    return terms;
  }
  terms.tail = x_small ? exact::beta_tail(side, a, b, x) : exact::beta_tail(side, b, a, y);
  const long double density = x_small ? bm::ibeta_derivative(a, b, x, Policy()) : bm::ibeta_derivative(b, a, y, Policy());
  terms.step = density * x * y / a;
  return terms;
}

}  // namespace bonferroni::power
