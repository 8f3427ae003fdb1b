// What a line of bonferroni tukey, dunnett or pairwise asks, once read.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "adjust/adjust.hpp"
#include "command/answer_form.hpp"
#include "command/option_table.hpp"

namespace bonferroni::cli {

struct ComparisonRequest {
  Command command = Command::kTukey;
  std::vector<int> groups;           // K, each from 2 to 100
  std::vector<double> dfs;           // each from 1, or infinite
  std::vector<double> alphas{0.05};  // each from 1e-10 to 0.5
  std::vector<double> observed;      // tukey: q; dunnett: t. Empty: critical values
  int tails = 2;                     // dunnett, and pairwise's decisions
  std::vector<double> sizes;         // dunnett: n0, n1, ...; empty: equal sizes
  bool control = false;              // pairwise: many to one
  std::vector<double> estimates;     // pairwise: differences for the intervals
  std::vector<double> errors;        // and their standard errors, one each
  // pairwise's decisions (--adjusted, or --t): from the estimates and their
  // errors, or from the t values given, each comparison's adjusted p-values.
  bool decisions = false;
  std::vector<double> t_values;
  // In the order asked; an empty one stands for the family's own single step
  // (Tukey's, or Dunnett's with --control).
  std::vector<std::optional<adjust::Method>> methods;
  Form form = Form::kText;
  int digits = kDefaultDigits;
};

// The number of comparisons of K groups: every pair, or each with the control.
inline int comparison_count(int groups, bool control) { return control ? groups - 1 : groups * (groups - 1) / 2; }
// "1 comparison", "6 comparisons".
inline std::string comparisons_text(int count) {
  return std::to_string(count) + (count == 1 ? " comparison" : " comparisons");
}

}  // namespace bonferroni::cli
