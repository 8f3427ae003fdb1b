// Tails in 113-bit binary floating point, for the degrees of freedom where
// Boost's long double tails keep fewer digits than a correctly rounded double
// needs: large ones, whose errors grow with the df (about df / 4 units of the
// long double's last place for the incomplete beta, and far more for the
// incomplete gamma's power of x beyond ten standard deviations), and those
// below 1, whose quantiles move many times as much as their tails. The 113-bit
// type is Boost.Multiprecision's cpp_bin_float, header-only like Boost.Math;
// it costs a hundred times a long double tail, so only those cells take it.
#pragma once

#include "exact/residuals.hpp"

namespace bonferroni::exact {

// Above this df (a beta parameter above 1000), Boost's long double
// incomplete beta is off by up to about df / 4 units of its last place, a
// quarter of a double's ulp at 2000: F's tails take 113 bits there, or, with
// a small other df, only to decide a midpoint (quantiles.cpp).
inline constexpr double kWideBetaDf = 2000;
// Below this df, the long double tails cannot always fix a double's last bit:
// a quantile far out in a tail like x^(df / 2) moves 2 / df times as much as
// the tail, relatively. t's tails take 113 bits there; F's and chi-squared's
// take long double steps and 113 bits only where their error bound leaves the
// last bit in doubt (quantiles.cpp).
inline constexpr double kWideSmallDf = 1;
// Above this df, chi-squared's long double tails take their density factor
// in 113 bits (chi_square_tail).
inline constexpr double kWideChiSquareDf = 1e5;

// The residuals of residuals.hpp for F at f, Student's t at t and chi-squared
// at x, each with its upper-tail target q, worked out in 113 bits from the
// exact argument (the beta and gamma variables too), q taken off in 113 bits:
// for the cells whose tails need it, and for a root so near a midpoint that
// the long double residual cannot tell its side.
long double f_residual_wide(double df1, double df2, double q, long double f);
long double t_residual_wide(double df, double q, long double t);
// Chi-squared's at scale x, the product taken in 113 bits too (F with an
// infinite df2 is chi-squared(df1) / df1).
long double chi_square_residual_wide(double df, double q, long double x, double scale = 1);
// r's at r, through t = r sqrt(df) / sqrt((1 - r)(1 + r)); the normal
// distribution's at z, as quantiles.cpp takes it in long double.
long double r_residual_wide(double df, double q, long double r);
long double normal_residual_wide(double q, long double z);

// F(df1, df2)'s upper tail at f, in 113 bits.
long double f_upper_tail_wide(double df1, double df2, long double f);

// Chi-squared's tail at x with df degrees of freedom, in long double. Boost
// works it out as a series or a continued fraction times the density's
// factor x^(a - 1) e^(-x) / Gamma(a) at a = df / 2; with a large a, beyond ten
// standard deviations, that factor comes from a power of x / a that loses
// about a units of the last place (chi-squared(1e10) 21 deviations out is
// 1e-10 off), while the series keeps its digits. So above 1e5 df the tail is
// divided by the factor Boost works out the same way, and multiplied by the
// same factor in 113 bits.
long double chi_square_tail(double df, Side side, long double x);

}  // namespace bonferroni::exact
