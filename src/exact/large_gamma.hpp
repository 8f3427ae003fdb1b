// The incomplete gamma function's tails at a large shape a, by Temme's
// uniform asymptotic expansion, whose cost does not grow with a: Boost's
// series and continued fractions there take about sqrt(a) terms.
#pragma once

#include "exact/residuals.hpp"

namespace bonferroni::exact {

// The shapes from which the expansion is taken, and how far from a (in parts
// of a) the argument may lie: there the tails fall below e^-268 = 1e-116, the
// smallest rate the command line takes, so every quantile of chi-squared with
// more than 2e4 df lies inside (further out, Boost's series take it).
// Boost's long double tails from 2e4 to 1e5 df left the root up to 0.006 ulp
// off (against mpmath, 600 random cells), this expansion 0.0004.
inline constexpr long double kLargeGammaShape = 1e4L;
inline constexpr long double kLargeGammaReach = 0.25L;

// Whether the expansion is taken at shape a and argument x.
bool takes_large_gamma(long double a, long double x);

// The upper (Q) or lower (P) regularised incomplete gamma tail at shape a and
// argument x, where takes_large_gamma(a, x).
long double large_gamma_tail(long double a, Side side, long double x);

// The density of Gamma(a) at x there, to the few digits Newton's step needs.
long double large_gamma_density(long double a, long double x);

// A first value for the x whose upper tail is q, within about 1e-6 relative
// for a above kLargeGammaShape (Wilson and Hilferty's cube of a normal value).
long double large_gamma_first(long double a, double q);

}  // namespace bonferroni::exact
