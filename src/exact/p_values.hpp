// The p-values of observed statistics from Boost.Math's complemented
// distribution functions: the probability of a value at least as far out as
// the one observed. Never 1 - cdf, which loses every digit in the far tail.
#pragma once

namespace bonferroni::exact {

// `tails` is 1 (the upper tail) or 2 (both tails, at the observation's size).
double p_value_z(double z, int tails);
// df > 0, or infinite: the normal limit.
double p_value_t(double df, double t, int tails);
// r in [-1, 1] from n pairs, df = n - 2 > 0: through t = r sqrt(df / (1 - r^2)).
double p_value_r(double df, double r, int tails);
// The upper tail; f >= 0, df1 > 0 and df2 > 0, df2 infinite: chi-squared(df1) / df1.
double p_value_f(double df1, double df2, double f);
// The upper tail; x >= 0, df > 0.
double p_value_chi_square(double df, double x);

}  // namespace bonferroni::exact
