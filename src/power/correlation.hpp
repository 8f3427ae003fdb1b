// The sample correlation r of n pairs from a bivariate normal population with
// correlation rho: its exact upper tails, and Fisher's approximation to them.
#pragma once

namespace bonferroni::power {

// P(R > r) for 0 <= r < 1 and 0 <= rho < 1, n >= 3.
long double correlation_upper(double n, double rho, double r);
// P(|R| > r) for 0 <= r < 1, |rho| < 1, n >= 3.
long double correlation_beyond(double n, double rho, double r);

// Fisher's z, as R's pwr.r.test takes it: atanh(R) normal with mean
// atanh(rho) + rho / (2 (n - 1)) and variance 1 / (n - 3); n > 3.
double fisher_correlation_upper(double n, double rho, double r);
double fisher_correlation_beyond(double n, double rho, double r);

}  // namespace bonferroni::power
