// The noncentral F distribution's tails: (X / df1) / (Y / df2) with X
// noncentral chi-squared (df1, lambda) and Y chi-squared (df2).
#pragma once

namespace bonferroni::power {

// P(F > f) and P(F < f); df1, df2 > 0, lambda >= 0, f >= 0.
long double noncentral_f_upper(double df1, double df2, double lambda, double f);
long double noncentral_f_lower(double df1, double df2, double lambda, double f);

}  // namespace bonferroni::power
