// The standard normal deviate Z: the two-tailed probability by the five-term
// polynomial approximation, and the critical value by the halving search.
#pragma once

#include "math/counted.hpp"

namespace bonferroni {

struct Runtime;

struct NormalTailCoefficients {
  double argument_factor;
  double b1, b2, b3, b4, b5;
};
inline constexpr NormalTailCoefficients kNormalTailCoefficients{
    0.2316419, 0.31938153, -0.356563782, 1.781477937, -1.821255978, 1.330274429};
// sqrt(2 / pi) to seven digits: twice the one-tailed factor.
inline constexpr double kTwoOverRootTwoPi = 0.7978846;

// P(|Z| > z) for z >= 0; leaves one EXP line.
double normal_two_tail(Runtime& rt, double z);

// 0 < p < 1. The count is the number of passes.
Counted find_critical_z_counted(Runtime& rt, double p);
double find_critical_z(Runtime& rt, double p);

}  // namespace bonferroni
