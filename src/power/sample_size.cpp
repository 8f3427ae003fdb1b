#include "power/sample_size.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "exact/quantiles.hpp"
#include "power/power.hpp"

namespace bonferroni::power {
namespace {

double level_of(const Plan& plan) { return comparison_level(plan.method, plan.alpha, plan.comparisons); }

// The marginal power that gives the goal power `target` for M independent
// comparisons.
double marginal_target(const Plan& plan, double target) {
  switch (plan.goal) {
    case Goal::kMarginal:
      return target;
    case Goal::kDisjunctive:
      return -std::expm1(std::log1p(-target) / plan.comparisons);
    case Goal::kConjunctive:
      return std::pow(target, 1 / plan.comparisons);
  }
  return target;
}

// A first n from the normal approximation: the noncentrality a one-tailed z
// test needs, z_level + z_power, turned into n by the design's formula, with
// the usual correction of the t tests for their estimated variance. Only a
// starting point: the search walks from it.
double first_guess(const Plan& plan, double effect, double target) {
  const Design& design = plan.design;
  const double level = level_of(plan);
  const double marginal = marginal_target(plan, target);
  const int tails = design.test == Test::kF || design.test == Test::kChiSquare ? 1 : design.tails;
  const double z_level = exact::critical_z(level, tails);
  const double z_power = exact::critical_z(1 - marginal, 1);
  const double ncp = std::max(z_level + z_power, 0.1);
  double n = 0;
  switch (design.test) {
    case Test::kZ:
      n = ncp * ncp / (effect * effect);
      break;
    case Test::kT:
      n = design.t_design == TDesign::kTwoSample
              ? ncp * ncp / (effect * effect) * (1 + design.ratio) / design.ratio + z_level * z_level / 4
              : ncp * ncp / (effect * effect) + z_level * z_level / 2;
      break;
    case Test::kF:
    case Test::kChiSquare: {
      // Noncentral chi-squared (u, lambda) as a normal of mean u + lambda and
      // variance 2 (u + 2 lambda), past chi-squared's critical value c with
      // probability `marginal`: with y = sqrt(2 (u + 2 lambda)),
      // y^2 / 4 - z y + u / 2 - c = 0.
      const double u = design.groups > 0 ? design.groups - 1 : design.df1;
      const double c = exact::critical_chi_square(u, level);
      const double y = 2 * z_power + 2 * std::sqrt(std::max(z_power * z_power + c - u / 2, 0.0));
      const double lambda = std::max((y * y / 2 - u) / 2, 0.01);
      n = design.test == Test::kChiSquare ? lambda / (effect * effect)
          : design.groups > 0             ? lambda / (design.groups * effect * effect)
                                          : lambda / effect;
      break;
    }
    case Test::kR: {
      const double z = std::atanh(effect);
      n = ncp * ncp / (z * z) + 3;
      break;
    }
  }
  if (!std::isfinite(n)) n = kLargestN;
  return std::clamp(std::ceil(n), smallest_n(design), kLargestN);
}

}  // namespace

JointPowers plan_powers(const Plan& plan, double effect, double n) {
  return joint_powers(comparison_power(plan.design, effect, n, level_of(plan)), plan.comparisons);
}

SampleSize sample_size(const Plan& plan, double effect, double target) {
  std::map<double, JointPowers> seen;
  const auto powers_at = [&](double n) -> const JointPowers& {
    auto found = seen.find(n);
    if (found == seen.end()) found = seen.emplace(n, plan_powers(plan, effect, n)).first;
    return found->second;
  };
  const auto reaches = [&](double n) { return goal_power(powers_at(n), plan.goal) >= target; };
  const double smallest = smallest_n(plan.design);
  // The bracket: `fails` below the answer (smallest - 1 stands for "none
  // below"), `meets` at or above it.
  double fails = smallest - 1;
  double meets = 0;
  const double guess = first_guess(plan, effect, target);
  if (reaches(guess)) {
    meets = guess;
    for (double step = 1; meets > smallest; step *= 2) {
      const double lower = std::max(meets - step, smallest);
      if (!reaches(lower)) {
        fails = lower;
        break;
      }
      meets = lower;
    }
  } else {
    fails = guess;
    for (double step = 1;; step *= 2) {
      const double upper = std::min(fails + step, kLargestN);
      if (reaches(upper)) {
        meets = upper;
        break;
      }
      if (upper == kLargestN) return SampleSize{};
      fails = upper;
    }
  }
  while (meets - fails > 1) {
    const double middle = std::floor(fails + (meets - fails) / 2);
    (reaches(middle) ? meets : fails) = middle;
  }
  SampleSize answer;
  answer.found = true;
  answer.n = meets;
  answer.at_n = powers_at(meets);
  answer.has_below = meets > smallest;
  if (answer.has_below) answer.below = powers_at(meets - 1);
  return answer;
}

SmallestEffect smallest_effect(const Plan& plan, double n, double target) {
  // The correlation lives in (0, 1): it is searched as tanh(u) over u > 0,
  // every other effect as itself.
  const bool correlation = plan.design.test == Test::kR;
  const auto effect_of = [&](double u) { return correlation ? std::tanh(u) : u; };
  const auto reaches = [&](double u) {
    return goal_power(plan_powers(plan, effect_of(u), n), plan.goal) >= target;
  };
  // With no effect each comparison rejects at its level: a power that low
  // needs no effect at all.
  const JointPowers at_none = joint_powers(level_of(plan), plan.comparisons);
  if (goal_power(at_none, plan.goal) >= target) return {0, at_none};
  double fails = 0;
  double meets = 0.5;
  while (!reaches(meets)) {
    fails = meets;
    meets *= 2;
  }
  // Halving to adjacent doubles: the effect that reaches, the one below not.
  while (true) {
    const double middle = fails + (meets - fails) / 2;
    if (!(middle > fails && middle < meets)) break;
    (reaches(middle) ? meets : fails) = middle;
  }
  return {effect_of(meets), plan_powers(plan, effect_of(meets), n)};
}

}  // namespace bonferroni::power
