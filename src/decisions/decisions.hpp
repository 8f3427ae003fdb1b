// The decisions over a set of values: each row's p-value (from an observed
// statistic, or as given), its adjusted p-value and verdict for every method,
// and for an observed statistic the critical value it had to reach.
#pragma once

#include <cstddef>
#include <cmath>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "adjust/adjust.hpp"
#include "command/streams.hpp"
#include "adjust/q_values.hpp"
#include "command/input_values.hpp"
#include "decisions/decision_request.hpp"

namespace bonferroni::cli {

struct MethodDecisions {
  const adjust::MethodInfo* info;
  std::vector<double> adjusted;  // NaN where the p-value is missing
  // The critical value of each row's observation (NaN where there is none);
  // empty for p-values given, and for Hommel, which has no threshold by rank.
  std::vector<double> critical;
  std::size_t rejected_count = 0;
  adjust::Pi0Estimate pi0;       // qvalue's
  std::size_t first_stage = 0;   // bky's rejections at alpha / (1 + alpha)
  // With families (--by), each family's rejections and estimates.
  std::vector<std::size_t> family_rejected;
  std::vector<adjust::Pi0Estimate> family_pi0;
};

struct Decisions {
  std::optional<InputTable> table;  // when the values are a column of a table
  std::size_t label_column = 0;
  bool labelled = false;
  std::vector<double> observed;  // a statistic's observations
  std::vector<CellDf> row_df;    // each row's df, when a column gives them
  std::vector<double> p;         // NaN where missing
  // The p-values' natural logs, when the methods work on logs: a p-value
  // given below the double range (1e-400), an observation's below it, or
  // --p-scale. Then every adjusted value is a log too. Empty otherwise.
  std::vector<double> log_p;
  bool on_logs() const { return !log_p.empty(); }
  // alpha on the scale of the adjusted values.
  double alpha_bound(double alpha) const { return on_logs() ? std::log(alpha) : alpha; }
  std::size_t present = 0;
  std::size_t tests = 0;  // with families, theirs together
  // --by: each row's family, numbered in the order they first come; each
  // family's name (its columns' fields, ", " between them), count of tests
  // and of p-values present. Empty without --by.
  std::vector<std::uint32_t> family;
  std::vector<std::string> family_names;
  std::vector<std::size_t> family_tests;
  std::vector<std::size_t> family_present;
  bool in_families() const { return !family_names.empty(); }
  std::vector<MethodDecisions> methods;
  // The rows in the order the answer shows them: every row in the input's
  // order when empty and not `selected`; with --rejected (`selected`), only
  // those listed.
  std::vector<std::uint32_t> order;
  bool selected = false;
  std::size_t shown_rows() const { return order.empty() && !selected ? p.size() : order.size(); }

  const CellDf& df_of(const DecisionRequest& request, std::size_t row) const {
    return row_df.empty() ? request.df : row_df[row];
  }
};

// The text the values are read from: standard input, the file, or nothing
// (the values are operands). Throws InputError.
std::string input_text(const DecisionRequest& request, std::istream* in);

// Reads the values from `text` (or the request's items) and decides; an
// observed statistic's rows show their progress on `streams.err` when it is a
// terminal. Throws InputError.
Decisions decide(const DecisionRequest& request, std::string text, const Streams& streams);

}  // namespace bonferroni::cli
