// The decisions over a set of values: each row's p-value (from an observed
// statistic, or as given), its adjusted p-value and verdict for every method,
// and for an observed statistic the critical value it had to reach.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <vector>

#include "adjust/adjust.hpp"
#include "decisions/decision_input.hpp"
#include "decisions/decision_request.hpp"

namespace bonferroni::cli {

struct MethodDecisions {
  const adjust::MethodInfo* info;
  std::vector<double> adjusted;  // NaN where the p-value is missing
  // The critical value of each row's observation (NaN where there is none);
  // empty for p-values given, and for Hommel, which has no threshold by rank.
  std::vector<double> critical;
  std::size_t rejected_count = 0;
};

struct Decisions {
  std::optional<InputTable> table;  // when the values are a column of a table
  std::size_t label_column = 0;
  bool labelled = false;
  std::vector<double> observed;  // a statistic's observations
  std::vector<CellDf> row_df;    // each row's df, when a column gives them
  std::vector<double> p;         // NaN where missing
  std::size_t present = 0;
  std::size_t tests = 0;
  std::vector<MethodDecisions> methods;
  // The rows in the order the answer shows them.
  std::vector<std::uint32_t> order;

  const CellDf& df_of(const DecisionRequest& request, std::size_t row) const {
    return row_df.empty() ? request.df : row_df[row];
  }
};

// The text the values are read from: standard input, the file, or nothing
// (the values are operands). Throws InputError.
std::string input_text(const DecisionRequest& request, std::istream* in);

// Reads the values from `text` (or the request's items) and decides.
// Throws InputError.
Decisions decide(const DecisionRequest& request, std::string text);

}  // namespace bonferroni::cli
