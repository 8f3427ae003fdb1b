// Upper tail probabilities in long double, written here from their textbook
// series and continued fractions and independent of the library the exact
// quantiles come from: enough to see that a quantile solved its equation,
// which one that failed to converge would not.
#pragma once

namespace bonferroni::test_support {

// Q(a, x), the regularized upper incomplete gamma function; a > 0, x >= 0.
long double gamma_upper(long double a, long double x);

// I_x(a, b), the regularized incomplete beta function, given x and y = 1 - x
// each computed without cancellation; a, b > 0.
long double beta_lower(long double a, long double b, long double x, long double y);

// The probability above each statistic's value.
long double tail_above_z(long double z);
long double tail_above_t(long double df, long double t);
long double tail_above_r(long double df, long double r);
long double tail_above_f(long double df1, long double df2, long double f);  // df2 may be infinite
long double tail_above_chi_square(long double df, long double x);

}  // namespace bonferroni::test_support
