// Tails in 113-bit binary floating point, for the degrees of freedom where
// Boost's long double tails keep fewer digits than a correctly rounded double
// needs: large ones, whose errors grow with the df (about df / 4 units of the
// long double's last place for the incomplete beta, and far more for the
// incomplete gamma's power of x beyond ten standard deviations), and those
// below 1, whose quantiles move many times as much as their tails. The 113-bit
// type is Boost.Multiprecision's cpp_bin_float, header-only like Boost.Math;
// it costs a hundred times a long double tail, so only those cells take it.
#pragma once

namespace bonferroni::exact {

// F(df1, df2)'s upper tail at f (or its lower tail), with the beta variable
// and the tail worked out in 113 bits from the exact f.
long double f_tail_wide(double df1, double df2, bool upper, long double f);

// Student's t's residual at t (see t_residual.hpp), worked out in 113 bits.
long double t_residual_wide(double df, double q, long double t);

// Chi-squared's upper tail at x (or its lower tail), in 113 bits.
long double chi_square_tail_wide(double df, bool upper, long double x);

// The chi-squared density with df degrees of freedom at x, in 113 bits: the
// factor x^(df/2 - 1) e^(-x/2) / (2^(df/2) Gamma(df/2)) that Boost's own
// chi-squared tails multiply their series and fractions by.
long double chi_square_density_wide(double df, long double x);

}  // namespace bonferroni::exact
