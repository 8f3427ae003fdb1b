// The power of one comparison: the probability that its test rejects at the
// per-comparison level, given the effect and the sample size.
#pragma once

#include "power/design.hpp"

namespace bonferroni::power {

// effect > 0 (rho in (0, 1)), n >= smallest_n(design), 0 < level < 1. The
// critical value is the exact one for the level (one tail, or half the level
// in each of two), and the power its noncentral tail, two-tailed the sum of
// both tails.
long double comparison_power(const Design& design, double effect, double n, double level);

}  // namespace bonferroni::power
