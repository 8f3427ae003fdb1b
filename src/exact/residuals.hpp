// The residuals whose roots are the quantiles, written once for every
// floating-point type they are worked out in (long double, and 113 bits where
// long double keeps too few digits), so that the target is taken off the tail
// in the same precision as the tail itself.
#pragma once

#include "exact/boost_tables.hpp"

#include <boost/math/special_functions/beta.hpp>

namespace bonferroni::exact {

// Which tail a residual measures: the upper one for q up to 1/2, else the
// lower one against 1 - q, which is exact in double for q >= 1/2, so that a q
// near 1 keeps its digits.
enum class Side : bool { kUpper, kLower };

inline Side side_of(double q) { return q <= 0.5 ? Side::kUpper : Side::kLower; }

// The residual whose root is the quantile with upper tail q, from the tail
// `tail_at(side, x)`. It falls as x grows.
template <typename Real, typename TailAt>
Real residual(const TailAt& tail_at, double q, Real x) {
  const Side side = side_of(q);
  return side == Side::kUpper ? tail_at(side, x) - Real(q) : (Real(1) - Real(q)) - tail_at(side, x);
}

// Student's t's upper tail at t >= 0, less its target q <= 1/2. With
// x = df / (df + t^2) and y = t^2 / (df + t^2), the tail is I(x; df / 2, 1 / 2) / 2,
// and the part between 0 and t is I(y; 1 / 2, df / 2) / 2. Boost is given the
// smaller of x and y, each computed outright, since it takes 1 - x inside;
// near the middle (q above 1/4) the residual is (1/2 - q) less the middle
// part, so that a t near 0 keeps its digits.
template <typename Real, typename Policy>
Real t_residual_in(Real df, double q, Real t) {
  namespace bm = boost::math;
  const Real half(0.5);
  const Real t2 = t * t;
  const Real x = df / (df + t2);
  const Real y = t2 / (df + t2);
  if (q > 0.25) {
    const Real middle = (y < x ? bm::ibeta(half, df / 2, y, Policy()) : bm::ibetac(df / 2, half, x, Policy())) / 2;
    return (half - Real(q)) - middle;
  }
  const Real upper = (x < y ? bm::ibeta(df / 2, half, x, Policy()) : bm::ibetac(half, df / 2, y, Policy())) / 2;
  return upper - Real(q);
}

}  // namespace bonferroni::exact
