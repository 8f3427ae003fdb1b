// F's tails where both df are large, by Temme's uniform asymptotic expansion
// of the incomplete beta function, whose cost does not grow with the df:
// Boost's continued fraction there takes about sqrt(df) terms, and its long
// double power terms lose about df / 4 units of their last place, so those
// cells took 113 bits.
#pragma once

#include <array>

#include "exact/residuals.hpp"

namespace bonferroni::exact {

// The df from which both must be for the expansion, and how far out it
// reaches: y (the exponent of the tail, below) up to kLargeBetaReach times the
// smaller beta parameter, where its series in eta keep their digits, and at
// most kLargeBetaLargestY, where its error is argued. With both df from 2e4
// on, that is y up to 310, tails down to 1e-136: every rate the command line
// takes.
inline constexpr double kLargeBetaDf = 2e4;
inline constexpr long double kLargeBetaReach = 0.031L;
inline constexpr long double kLargeBetaLargestY = 310;

// Whether F(df1, df2) takes the expansion.
bool takes_large_beta(double df1, double df2);

// F(df1, df2)'s tails with p = df1 / 2, q = df2 / 2, r = p + q, where
// takes_large_beta(df1, df2). The coefficients of the expansion depend on the
// df alone, so they are worked out once for a cell's steps.
class LargeBetaTails {
 public:
  LargeBetaTails(double df1, double df2);

  // The upper or lower tail at f; NaN beyond the reach.
  long double tail(Side side, long double f) const;

  // A first value for the f whose upper tail is q: the eta of the expansion's
  // first term, erfc(eta sqrt(r / 2)) / 2 = q, taken back to f through the
  // series of f(eta); it lacks the second term's share, which Newton's steps
  // take away in one to four.
  long double first(double q) const;

 private:
  // The expansion's coefficients b_1 ... b_kTerms of f(eta) (below).
  static constexpr int kTerms = 18;

  long double df1_;
  long double df2_;
  long double p_;
  long double q_;
  long double r_;
  // sqrt(x0 (1 - x0)), x0 = p / r.
  long double s0_;
  long double reach_;
  // Gamma*(p) Gamma*(q) / Gamma*(r), with Gamma*(a) = Gamma(a) / (sqrt(2 pi) a^(a - 1/2) e^-a).
  long double scaled_gammas_;
  std::array<long double, kTerms + 1> b_{};
};

}  // namespace bonferroni::exact
