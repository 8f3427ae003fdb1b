// Several comparisons planned together: the per-comparison level that keeps
// the experimentwise rate, and what M independent comparisons with the same
// effect find together.
#pragma once

namespace bonferroni::power {

// Holm's level is its first step's, alpha / M, the same as Bonferroni's: a
// comparison's power at it is a lower bound on its power under Holm, whose
// later steps test at larger levels, and the chance of finding at least one
// is Holm's exactly (Holm rejects something exactly when the smallest p-value
// is below alpha / M).
enum class Method { kBonferroni, kSidak, kHolm };

// alpha in (0, 1), comparisons >= 1.
double comparison_level(Method method, double alpha, double comparisons);

// Which power a sample size must reach.
enum class Goal { kMarginal, kDisjunctive, kConjunctive };

struct JointPowers {
  long double marginal = 0;     // one comparison's
  long double disjunctive = 0;  // at least one of M
  long double conjunctive = 0;  // all M
  long double expected = 0;     // the expected number found, M times the marginal
};

JointPowers joint_powers(long double marginal, double comparisons);
long double goal_power(const JointPowers& powers, Goal goal);

}  // namespace bonferroni::power
