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

namespace bonferroni::cli {

struct DecisionRequest {
  const Statistic* statistic = nullptr;  // null: the values are p-values
  int tails = 2;
  CellDf df;  // for every row, unless a df column names each row's
  std::vector<adjust::Method> methods{adjust::Method::kBonferroni};
  double alpha = 0.05;
  std::size_t tests = 0;  // --n; 0: the count of the values present
  bool sort = false;
  Form form = Form::kText;
  int digits = kDefaultDigits;  // decimals of the critical values in text and Markdown

  // The values as operands or --observed (each item text, "-" for standard
  // input), or from --input FILE; a table when a column is named.
  std::vector<std::string> items;
  std::string input;
  std::string column, label, df_column, df1_column, df2_column;

  // Standard input: `-` as the one item or as the input, or nothing given.
  bool reads_standard_input() const {
    return input == "-" || (input.empty() && (items.empty() || (items.size() == 1 && items[0] == "-")));
  }
};

}  // namespace bonferroni::cli
