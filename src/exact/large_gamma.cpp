#include "exact/boost_tables.hpp"
#include "exact/large_gamma.hpp"

#include <cmath>

#include <boost/math/special_functions/erf.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <boost/math/special_functions/log1p.hpp>

namespace bonferroni::exact {
namespace {

namespace bm = boost::math;
namespace policies = bm::policies;
using Policy = policies::policy<policies::overflow_error<policies::ignore_error>>;

// Temme's expansion, as Boost writes it for a 64-bit significand, with
// sigma = (x - a) / a, y = a (sigma - ln(1 + sigma)) and eta = sign(sigma) sqrt(2 y / a):
// the smaller tail is erfc(sqrt(y)) / 2 -+ e^-y / sqrt(2 pi a) sum C_k(eta) a^-k,
// Q above a, P below it. Boost takes it only where the tail is above 1e-6:
// further out the erfc's error grows with its argument. Here that growth does
// no harm, since what a quantile needs is the tail's error measured along x,
// and that stays near long double's own:
// - y's error (sigma's two roundings, log1pmx's few units, the product:
//   at most 6 units of 2^-64 relative) is that of the tail at a nearby x: with
//   lambda = x / a, dy / dlambda = a (lambda - 1) / lambda, so a relative error e
//   in y moves x by e (lambda - 1 - ln lambda) / (lambda - 1) <= e |sigma| relative:
//   a quarter of e within the reach here, whatever the tail's size;
// - the erfc's own few units, relative to the tail, move x by that over
//   x g(x) / Q(x) (g the density), which is above 0.8 sqrt(a) = 80 at every x
//   from the middle out;
// - the second term is below a tenth of the first within the reach (about
//   |eta| / 3 of it far out, 1 / sqrt(a) near the middle); its e^-y has up to
//   6 y units of error, y below 300 for every rate the command line takes:
//   2^-53 of a tenth of the tail, again over x g / Q, which there is above
//   sqrt(2 a y) > 2000;
// - the sum's truncation: its polynomials in eta (of degrees 10 to 18 in
//   eta, made for |sigma| up to 0.4) and its powers of 1 / a (nine, each
//   1 / a = 1e-4 of the last at most) leave far less than 1e-19 of the sum,
//   and the sum's error moves x by about that over a, relatively.
// Together x moves by under 2^-62 relative, 1/500 of a double's ulp, so the
// long double root is trusted as closely as the other tails' are. The tests
// hold it to mpmath's references across the reach.
long double smaller_tail(long double a, long double x) {
  return bm::detail::igamma_temme_large(a, x, Policy(), static_cast<const boost::integral_constant<int, 64>*>(nullptr));
}

}  // namespace

bool takes_large_gamma(long double a, long double x) {
  return a > kLargeGammaShape && std::fabs(x - a) <= a * kLargeGammaReach;
}

long double large_gamma_tail(long double a, Side side, long double x) {
  const long double smaller = smaller_tail(a, x);
  const bool smaller_is_upper = x >= a;
  // The larger tail, above 1/2, keeps its digits as 1 less the smaller.
  return (side == Side::kUpper) == smaller_is_upper ? smaller : 1 - smaller;
}

// x^(a - 1) e^-x / Gamma(a) = e^-y sqrt(a / (2 pi)) / (x Gamma*(a)), where
// Stirling's series gives Gamma*(a) = 1 + 1 / (12 a) + ..., the rest below
// 1e-11 for these a: far more digits than Newton's step needs.
long double large_gamma_density(long double a, long double x) {
  const long double y = -a * bm::log1pmx((x - a) / a, Policy());
  return std::exp(-y) * std::sqrt(a / (2 * bm::constants::pi<long double>())) / (x * (1 + 1 / (12 * a)));
}

long double large_gamma_first(long double a, double q) {
  const long double z = bm::constants::root_two<long double>() * bm::erfc_inv(2 * q, Policy());
  const long double cube_root = 1 - 1 / (9 * a) + z / (3 * std::sqrt(a));
  return a * cube_root * cube_root * cube_root;
}

}  // namespace bonferroni::exact
