#include "power/multiplicity.hpp"

#include <cmath>

namespace bonferroni::power {

double comparison_level(Method method, double alpha, double comparisons) {
  // Sidak's 1 - (1 - alpha)^(1/M) through log1p and expm1, which keep its
  // digits at a large M.
  if (method == Method::kSidak) return -std::expm1(std::log1p(-alpha) / comparisons);
  return alpha / comparisons;
}

JointPowers joint_powers(long double marginal, double comparisons) {
  JointPowers powers;
  powers.marginal = marginal;
  // 1 - (1 - p)^M and p^M for independent comparisons, the first through
  // log1p and expm1 so that a small p keeps its digits.
  powers.disjunctive = marginal >= 1 ? 1 : -std::expm1(comparisons * std::log1p(-marginal));
  powers.conjunctive = std::pow(marginal, static_cast<long double>(comparisons));
  powers.expected = comparisons * marginal;
  return powers;
}

long double goal_power(const JointPowers& powers, Goal goal) {
  switch (goal) {
    case Goal::kMarginal:
      return powers.marginal;
    case Goal::kDisjunctive:
      return powers.disjunctive;
    case Goal::kConjunctive:
      return powers.conjunctive;
  }
  return powers.marginal;
}

}  // namespace bonferroni::power
