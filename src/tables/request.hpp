// What one command line asks for: a statistic, a method, the inputs of the
// table (each a list) and the form of the answer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command/answer_form.hpp"
#include "command/limits.hpp"
#include "command/statistics.hpp"
#include "command/rate_methods.hpp"

namespace bonferroni::cli {

// Which values the table shows.
enum class ShownValues : std::uint8_t { kExact, kClassic, kCompare };

struct Request {
  const Statistic* statistic = nullptr;
  const RateMethod* method = nullptr;
  int tails = 2;
  std::vector<double> alphas;
  std::vector<double> comparisons;
  std::vector<double> df;   // t, r, chi-squared
  std::vector<double> df1;  // F
  std::vector<double> df2;
  ShownValues shown = ShownValues::kExact;
  Form form = Form::kText;
  int digits = kDefaultDigits;
  unsigned threads = 0;  // for the cells; 0: one per core

  bool shows_exact() const { return shown != ShownValues::kClassic; }
  bool shows_classic() const { return shown != ShownValues::kExact; }
  // CSV and JSON: one row per cell, written as the cells are done.
  bool writes_rows() const { return form == Form::kCsv || form == Form::kJson; }
};

}  // namespace bonferroni::cli
