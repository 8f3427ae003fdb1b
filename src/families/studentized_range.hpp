// The studentized range of k means, Q = (max - min) / s with s on df degrees
// of freedom: its upper tail and its quantiles (Tukey's critical values), as
// integrals (no simulation: the same bits on every run and thread): the outer
// one over the chi scale by the double-exponential rule, the inner one over z
// by the plain trapezoid rule. k from 2 to 100, df from 1 up, or infinite
// (a known variance). k = 2 is |t| sqrt 2, taken from the exact t.
#pragma once

namespace bonferroni::families {

inline constexpr int kFewestGroups = 2;
inline constexpr int kMostGroups = 100;
inline constexpr double kLeastDf = 1;

// P(Q > q); q <= 0 gives 1. A tail below the double range is 0.
double tukey_upper_tail(double q, int k, double df);
// The q with P(Q > q) = alpha, 0 < alpha < 1.
double tukey_quantile(double alpha, int k, double df);

}  // namespace bonferroni::families
