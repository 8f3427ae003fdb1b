// A power command's line as its options gave it: the plan, what it asks for,
// and the lists that make its table (rows of effects, sizes or powers, a
// column for each number of comparisons).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "command/answer_form.hpp"
#include "power/sample_size.hpp"

namespace bonferroni::cli {

// Given --n: the power; given --power: the smallest n; given both: the smallest effect.
enum class Asked { kPower, kSampleSize, kEffect };

struct PlanningRequest {
  std::string_view statistic;    // "t", "z", "f", "chi2" or "r"
  std::string_view design_name;  // "two-sample", "one-way ANOVA", ...
  std::string_view effect_name;  // the option's name without dashes: "d", "f", "f2", "w", "rho"
  std::string_view method_name;  // "bonferroni", "sidak" or "holm"
  std::string_view goal_name;    // "marginal", "disjunctive" or "conjunctive"
  power::Plan plan;              // its comparisons are each cell's
  Asked asked = Asked::kPower;
  std::vector<double> effects;      // rows, unless the effect is asked for
  std::vector<double> sizes;        // rows, unless n is asked for
  std::vector<double> powers;       // rows, unless the power is asked for
  std::vector<double> comparisons;  // the columns
  Form form = Form::kText;
  int digits = kDefaultDigits;
};

// The table's rows: the product of the lists the answer does not fill in.
inline std::size_t planning_rows(const PlanningRequest& request) {
  return (request.asked == Asked::kEffect ? 1 : request.effects.size()) *
         (request.asked == Asked::kSampleSize ? 1 : request.sizes.size()) *
         (request.asked == Asked::kPower ? 1 : request.powers.size());
}

// One cell's answer.
struct PlanningCell {
  double effect = 0;
  double n = 0;
  double target = 0;  // the power asked for, 0 when the power is the answer
  double comparisons = 1;
  double level = 0;   // per comparison
  bool found = true;  // false: no n up to 10^7 reaches the power
  power::JointPowers at;
  bool has_below = false;  // the powers at n - 1, where n was searched and is above the design's smallest
  power::JointPowers below;
};

}  // namespace bonferroni::cli
