// The families' critical values and adjusted p-values on the scale of one
// comparison's t = difference / its standard error, where Bonferroni's,
// Sidak's, Tukey's, Dunnett's and Scheffe's values can stand side by side.
// A pair's difference over its own standard error (Tukey-Kramer for unequal
// sizes) exceeds q / sqrt 2 exactly when the studentized range exceeds q.
#pragma once

#include "families/dunnett.hpp"

namespace bonferroni::families {

// Tukey's q / sqrt 2.
double tukey_critical_t(double alpha, int groups, double df);
// Single-step adjusted p-values from an observed t (of either sign):
// Tukey's P(Q > sqrt 2 |t|) over all pairs of k means, and Dunnett's
// P(max |T| > |t|) (two-sided) or P(max T > t) (one-sided).
double tukey_adjusted_p(double t, int groups, double df);
double dunnett_adjusted_p(double t, const DunnettDesign& design, double df, int tails);

}  // namespace bonferroni::families
