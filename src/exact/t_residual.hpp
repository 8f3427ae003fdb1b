// Student's t's residual, written once for every floating-point type it is
// worked out in (long double, and 113 bits for the smallest df).
#pragma once

#include <boost/math/special_functions/beta.hpp>

namespace bonferroni::exact {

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
