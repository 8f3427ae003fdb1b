// The noncentral chi-squared distribution's tails: the sum of df squared
// normals whose means' squares add up to the noncentrality lambda.
#pragma once

namespace bonferroni::power {

// P(X > x) and P(X < x); df > 0, lambda >= 0, x >= 0.
long double noncentral_chi_square_upper(double df, double lambda, double x);
long double noncentral_chi_square_lower(double df, double lambda, double x);

}  // namespace bonferroni::power
