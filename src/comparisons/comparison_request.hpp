// What a line of bonferroni tukey, dunnett or pairwise asks, once read.
#pragma once

#include <vector>

#include "command/answer_form.hpp"
#include "command/option_table.hpp"

namespace bonferroni::cli {

struct ComparisonRequest {
  Command command = Command::kTukey;
  std::vector<int> groups;           // K, each from 2 to 100
  std::vector<double> dfs;           // each from 1, or infinite
  std::vector<double> alphas{0.05};  // each from 1e-10 to 0.5
  std::vector<double> observed;      // tukey: q; dunnett: t. Empty: critical values
  int tails = 2;                     // dunnett
  std::vector<double> sizes;         // dunnett: n0, n1, ...; empty: equal sizes
  bool control = false;              // pairwise: many to one
  std::vector<double> estimates;     // pairwise: differences for the intervals
  std::vector<double> errors;        // and their standard errors, one each
  Form form = Form::kText;
  int digits = kDefaultDigits;
};

}  // namespace bonferroni::cli
