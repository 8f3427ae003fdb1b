// The two questions of planning beside the power itself: the smallest whole
// n that reaches a power, and the smallest effect that n finds with it.
#pragma once

#include "power/design.hpp"
#include "power/multiplicity.hpp"

namespace bonferroni::power {

struct Plan {
  Design design;
  Method method = Method::kBonferroni;
  double alpha = 0.05;     // experimentwise
  double comparisons = 1;  // M
  Goal goal = Goal::kMarginal;
};

// The powers of M comparisons at effect e and n.
JointPowers plan_powers(const Plan& plan, double effect, double n);

// The largest n searched: past it the degrees of freedom leave the range the
// tails are measured over.
inline constexpr double kLargestN = 1e7;

struct SampleSize {
  bool found = false;  // false: no n up to kLargestN reaches the power
  double n = 0;
  JointPowers at_n;
  bool has_below = false;  // false where n is the design's smallest
  JointPowers below;       // at n - 1
};

// The smallest whole n whose goal power reaches `target` (0 < target < 1).
// Power grows with n, so a bracket [fails, reaches] found by doubling steps
// from a normal approximation always holds the answer, and halving it finds
// it: no search can miss a root that exists.
SampleSize sample_size(const Plan& plan, double effect, double target);

struct SmallestEffect {
  double effect = 0;
  JointPowers at;
};

// The smallest effect whose goal power at n reaches `target`, to a double's
// precision (the effect found reaches it; one ulp less does not); 0 where the
// level alone reaches it.
SmallestEffect smallest_effect(const Plan& plan, double n, double target);

}  // namespace bonferroni::power
