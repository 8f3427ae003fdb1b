// ln Gamma(x) by the recurrence up past 13 and a Stirling formula, with the
// program's own constants (every result sits about 4.6e-7 above the exact one).
#pragma once

namespace bonferroni {

struct Runtime;

inline constexpr double kStirlingThreshold = 13;
// Half of ln 2 pi to six decimals.
inline constexpr double kHalfLogTwoPi = 0.918939;

struct StirlingCoefficients {
  double c1, c2, c3, c4;
};
inline constexpr StirlingCoefficients kStirlingCoefficients{0.0833333, 0.00277777, 0.000793651,
                                                           0.000592381};

// x > 0. Shows two LOG progress displays, each blanked when done.
double log_gamma(Runtime& rt, double x);

}  // namespace bonferroni
