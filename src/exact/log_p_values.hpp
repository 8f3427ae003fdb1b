// The natural logs of the p-values of observed statistics, which reach below
// the double range where the p-values themselves come back as 0 (z = 45 has
// p = 3.35e-442, chi-squared 2000 with 10 df has 2.1e-424). The arguments are
// those of p_values.hpp.
#pragma once

namespace bonferroni::exact {

double log_p_value_z(double z, int tails);
double log_p_value_t(double df, double t, int tails);
double log_p_value_r(double df, double r, int tails);
double log_p_value_f(double df1, double df2, double f);
double log_p_value_chi_square(double df, double x);

}  // namespace bonferroni::exact
