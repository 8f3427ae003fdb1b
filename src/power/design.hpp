// A planned comparison: the test, its design and the effect size its users
// know (Cohen's d, f, f2, w, or the correlation rho).
#pragma once

namespace bonferroni::power {

enum class Test { kT, kZ, kF, kChiSquare, kR };

// Student's t: two groups (n per group, the second ratio times as large),
// one sample, or n pairs (d is the mean difference over the differences' sd).
enum class TDesign { kTwoSample, kOneSample, kPaired };

struct Design {
  Test test = Test::kT;
  TDesign t_design = TDesign::kTwoSample;
  double ratio = 1;   // n2 / n1 of the two-sample t
  double groups = 0;  // k of the one-way ANOVA (n per group, effect Cohen's f); 0: the general F
  double df1 = 0;     // U of the general F (effect f2, n in all); chi-squared's df (effect w)
  int tails = 2;      // t, z and r: 1 (the effect's direction) or 2
};

// The test's degrees of freedom and noncentrality at effect e and n, as
// Cohen's book and R's pwr define them:
//   two-sample t: n1 = n, n2 = ceil(ratio n), df = n1 + n2 - 2, ncp = d sqrt(n1 n2 / (n1 + n2));
//   one-sample and paired t: df = n - 1, ncp = d sqrt(n); z: ncp = d sqrt(n);
//   one-way ANOVA: df1 = k - 1, df2 = k (n - 1), lambda = k n f^2;
//   general F: df1 = U, df2 = n - U - 1, lambda = f2 n;
//   chi-squared: df, lambda = w^2 n; r: df = n - 2.
struct Noncentral {
  double df1 = 0;
  double df2 = 0;
  double noncentrality = 0;  // ncp of t and z, lambda of F and chi-squared, rho of r
};

Noncentral noncentral(const Design& design, double effect, double n);

// The smallest n the design has a test for: df of at least 1 throughout.
double smallest_n(const Design& design);

}  // namespace bonferroni::power
