// What a decision command asks for: `bonferroni adjust` (p-values given) or a
// statistic with observations (`bonferroni t --df 20 --observed 2.1,3.5`):
// where the values come from, the methods, alpha and the form of the answer.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "adjust/adjust.hpp"
#include "command/answer_form.hpp"
#include "command/limits.hpp"
#include "command/statistics.hpp"
#include "command/input_bytes.hpp"

namespace bonferroni::cli {

struct DecisionRequest {
  const Statistic* statistic = nullptr;  // null: the values are p-values
  int tails = 2;
  CellDf df;  // for every row, unless a df column names each row's
  std::vector<adjust::Method> methods{adjust::Method::kBonferroni};
  adjust::Pi0Choice pi0;  // --pi0, for qvalue
  // --p-scale: the p-values as they are, as -log10 p or as ln p.
  enum class PScale { kProbability, kNegLog10, kLn } p_scale = PScale::kProbability;
  bool out_neglog10 = false;  // --out-scale neglog10: -log10 of every p-value and adjusted value
  double alpha = 0.05;
  std::size_t tests = 0;  // --n; 0: the count of the values present
  bool sort = false;
  bool rejected_only = false;  // --rejected: only the rows some method rejects
  double threshold = -1;       // --threshold T; below 0: none
  Form form = Form::kText;
  int digits = kDefaultDigits;  // decimals of the critical values in text and Markdown

  // The values as operands or --observed (each item text, "-" for standard
  // input), or from --input FILE; a table when a column is named.
  std::vector<std::string> items;
  std::string input;
  std::size_t max_line = kDefaultMaxLine;  // the longest line the input may hold
  std::string column, label, df_column, df1_column, df2_column;
  // --by: the columns that name each row's family, each adjusted apart;
  // --n-column: each family's number of tests.
  std::vector<std::string> by;
  std::string n_column;
  char separator = 0;  // --separator; 0: found from the header
  bool has_header = true;  // --no-header: the table's first line is a row
  std::vector<std::string> missing;  // --missing: more tokens of a missing value

  // Standard input: `-` as the one item or as the input, or nothing given.
  bool reads_standard_input() const {
    return input == "-" || (input.empty() && (items.empty() || (items.size() == 1 && items[0] == "-")));
  }
};

}  // namespace bonferroni::cli
