#include "exact/boost_tables.hpp"
#include "exact/beta_tail.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <boost/math/special_functions/beta.hpp>

namespace bonferroni::exact {
namespace {

namespace bm = boost::math;
namespace policies = bm::policies;
using Policy = policies::policy<policies::overflow_error<policies::ignore_error>,
                                policies::max_series_iterations<10000000>>;

// Whether Boost's normalised incomplete beta at (a, b, x), both above 1, takes
// its stepped route: with (a, b, x) swapped to the side Boost works on, b below
// 40, not both integers and b x above 0.7, it adds terms of a recurrence to a
// large-a series (an incomplete gamma), which in long double costs two to three
// times the continued fraction its unnormalised form takes there.
bool takes_stepped_route(long double a, long double b, long double x) {
  const long double lambda = a < b ? a - (a + b) * x : (a + b) * (1 - x) - b;
  if (lambda < 0) {
    std::swap(a, b);
    x = 1 - x;
  }
  return b < 40 && !(std::floor(a) == a && std::floor(b) == b) && b * x > 0.7L;
}

}  // namespace

long double beta_tail(Side side, long double a, long double b, long double x) {
  const long double low = std::min(a, b);
  const long double high = std::max(a, b);
  if (low >= 1 && low < 40 && (high > 15 || (low > 1 && takes_stepped_route(a, b, x)))) {
    const long double complete = bm::beta(a, b, Policy());
    if (complete > std::numeric_limits<long double>::min() * 0x1p64L) {
      return (side == Side::kUpper ? bm::betac(a, b, x, Policy()) : bm::beta(a, b, x, Policy())) / complete;
    }
  }
  return side == Side::kUpper ? bm::ibetac(a, b, x, Policy()) : bm::ibeta(a, b, x, Policy());
}

}  // namespace bonferroni::exact
