#include "exact/boost_tables.hpp"
#include "power/poisson_weights.hpp"

#include <cmath>

#include <boost/math/special_functions/gamma.hpp>

#include "exact/wide.hpp"
#include "exact/wide_tails.hpp"

namespace bonferroni::power {
namespace {

namespace bm = boost::math;
using Policy = bm::policies::policy<bm::policies::overflow_error<bm::policies::ignore_error>>;

// As exact's chi-squared tails (a df of kWideChiSquareDf is a mean of half
// that): above it, long double's density factor e^-x x^a / Gamma(a + 1) loses
// about a units of its last place.
constexpr long double kWideMean = exact::kWideChiSquareDf / 2;

}  // namespace

PoissonWeights::PoissonWeights(long double mean) : mean_(mean), mode_(static_cast<long>(std::floor(mean))) {
  if (mean == 0) {
    at_mode_ = 1;
  } else if (mean > kWideMean) {
    at_mode_ = static_cast<long double>(bm::gamma_p_derivative(exact::Wide(mode_ + 1), exact::Wide(mean), Policy()));
  } else {
    at_mode_ = bm::gamma_p_derivative(static_cast<long double>(mode_ + 1), mean, Policy());
  }
}

}  // namespace bonferroni::power
