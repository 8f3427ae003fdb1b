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

// The residuals of residuals.hpp for F at f, Student's t at t and chi-squared
// at x, each with its upper-tail target q, worked out in 113 bits from the
// exact argument (the beta and gamma variables too), q taken off in 113 bits.
long double f_residual_wide(double df1, double df2, double q, long double f);
long double t_residual_wide(double df, double q, long double t);
long double chi_square_residual_wide(double df, double q, long double x);

// The chi-squared density with df degrees of freedom at x, in 113 bits: the
// factor x^(df/2 - 1) e^(-x/2) / (2^(df/2) Gamma(df/2)) that Boost's own
// chi-squared tails multiply their series and fractions by.
long double chi_square_density_wide(double df, long double x);

}  // namespace bonferroni::exact
