// The tails of the beta distribution in long double, where Boost's
// normalised incomplete beta keeps too few digits in one of its branches.
#pragma once

#include "exact/residuals.hpp"

namespace bonferroni::exact {

// The upper (complemented) or lower tail of Beta(a, b) at x. Boost's
// normalised incomplete beta loses digits in one of its branches (a above 15,
// b below 40, b x above 0.7: I(0.15; 13, 113.5) comes out 5e-13 off, in long
// double as in double), and is slow in the stepped route, while the
// unnormalised form of the same branch keeps them and is fast; so there the
// unnormalised form is divided by the complete beta.
// x is the smaller of the beta variable and its complement, worked out
// outright: Boost takes 1 - x inside.
long double beta_tail(Side side, long double a, long double b, long double x);

}  // namespace bonferroni::exact
