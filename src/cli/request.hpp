// What one command line asks for: a statistic, a method, the inputs of the
// table (each a list) and the form of the answer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/methods.hpp"
#include "cli/statistics.hpp"

namespace bonferroni::cli {

// Which values the table shows.
enum class Source : std::uint8_t { kExact, kClassic, kCompare };
enum class Form : std::uint8_t { kText, kCsv, kJson, kMarkdown };

struct FormName {
  std::string_view name;  // as --format takes it
  Form form;
};
inline constexpr FormName kFormNames[] = {
    {"text", Form::kText}, {"csv", Form::kCsv}, {"json", Form::kJson}, {"markdown", Form::kMarkdown},
    {"md", Form::kMarkdown}};

// Boost's inverses are checked to converge for every rate from 1e-100 / 9e15
// and df from 0.001 to 1e10 (chi-squared stops converging from 1e15 df, F
// with one df of 1e15 or more, and F below about 1e-220). Inside them a few
// cells have no finite value, because the quantile lies beyond the double
// range (t with df below about 0.38, F with a small df2 far out in the tail):
// the table says so in those cells.
inline constexpr double kMinAlpha = 1e-100;
inline constexpr double kMinDf = 1e-3;
inline constexpr double kMaxDf = 1e10;
inline constexpr double kMaxCount = 9e15;
inline bool rate_valid(double value) { return value >= kMinAlpha && value < 1; }
inline bool count_valid(double value) { return value >= 1 && value <= kMaxCount; }
inline bool df_valid(double value) { return value >= kMinDf && (value <= kMaxDf || value == kUnbounded); }

inline constexpr int kDefaultDigits = 4;  // the decimals the page shows
inline constexpr int kMaxDigits = 15;

struct Request {
  const Statistic* statistic = nullptr;
  const Method* method = nullptr;
  int tails = 2;
  std::vector<double> alphas;
  std::vector<double> comparisons;
  std::vector<double> df;   // t, r, chi-squared
  std::vector<double> df1;  // F
  std::vector<double> df2;
  Source source = Source::kExact;
  Form form = Form::kText;
  int digits = kDefaultDigits;
  unsigned threads = 0;  // for the cells; 0: one per core

  bool shows_exact() const { return source != Source::kClassic; }
  bool shows_classic() const { return source != Source::kExact; }
  // CSV and JSON: one row per cell, written as the cells are done.
  bool writes_rows() const { return form == Form::kCsv || form == Form::kJson; }
};

// A request, or the text that answers --help or --version.
struct Parsed {
  std::optional<Request> request;
  std::string answer;
};

// The arguments after the program's name. Throws UsageError.
Parsed parse_command_line(const std::vector<std::string>& args);

}  // namespace bonferroni::cli
