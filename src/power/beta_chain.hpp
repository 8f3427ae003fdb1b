// The first term of a chain of beta tails (tail_chains.hpp): the tail of
// Beta(a, b) at x and the step to the tail of Beta(a + 1, b), each from the
// special functions once, in long double, or in 113 bits where Boost's long
// double incomplete beta keeps too few digits (a parameter above 1000).
#pragma once

#include "exact/wide_tails.hpp"

namespace bonferroni::power {

// As exact's F tails (a df of kWideBetaDf is a parameter of half that): above
// it, the long double incomplete beta is off by up to a quarter of a double's
// ulp and more.
inline constexpr long double kWideBetaParameter = exact::kWideBetaDf / 2;

struct BetaTerms {
  long double tail = 0;  // P(B > x) where `upper`, else P(B < x)
  long double step = 0;  // x^a (1 - x)^b / (a Beta(a, b))
};

// x and y = 1 - x, each worked out outright by the caller.
BetaTerms beta_terms(long double a, long double b, long double x, long double y, bool upper);

// The ratio of the next step to this one: x (a + b) / (a + 1).
inline long double beta_step_ratio(long double a, long double b, long double x) { return x * (a + b) / (a + 1); }

}  // namespace bonferroni::power
