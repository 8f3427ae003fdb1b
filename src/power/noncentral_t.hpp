// The noncentral t distribution's tails, T = (Z + ncp) / sqrt(V / df) with Z
// standard normal and V chi-squared on df degrees of freedom, to the last bits
// of a double, in either tail, down to the smallest tails a double holds.
#pragma once

namespace bonferroni::power {

// P(T > t) and P(T < t); df >= 1 (up to 1e7 and beyond), any ncp and t.
// `beside` is a value the tail will be added to (the other tail of a
// two-tailed power): the tail is worked out to the last bits of the sum, so a
// tail far smaller than `beside` costs less.
long double noncentral_t_upper(double df, double ncp, double t, long double beside = 0);
long double noncentral_t_lower(double df, double ncp, double t, long double beside = 0);

}  // namespace bonferroni::power
