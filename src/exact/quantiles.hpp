// Exact critical values: the value that a statistic passes with probability p,
// one- or two-tailed, as the double nearest the true quantile. A value beyond
// the double range is infinity, a positive one below it 0. Boost.Math gives
// the special functions and stays inside src/exact's sources, so only they
// pay for its headers.
#pragma once

namespace bonferroni::exact {

// `tails` is 1 (the upper tail has probability p) or 2 (each tail has p / 2).
double critical_z(double p, int tails);
// df > 0, or infinite: the normal limit.
double critical_t(double df, double p, int tails);
// r = t / sqrt(t^2 + df) at the t of the same tail probability; df > 0.
double critical_r(double df, double p, int tails);
// The upper tail; df1 > 0 and df2 > 0, df2 infinite: chi-squared(df1) / df1.
double critical_f(double df1, double df2, double p);
// The upper tail; df > 0.
double critical_chi_square(double df, double p);

}  // namespace bonferroni::exact
