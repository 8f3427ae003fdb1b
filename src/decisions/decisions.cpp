#include "decisions/decisions.hpp"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <exception>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <unordered_map>

#include "adjust/families.hpp"
#include "adjust/harmonic.hpp"
#include "adjust/log_p.hpp"
#include "command/answer_numbers.hpp"
#include "command/input_file.hpp"
#include "command/rate_methods.hpp"
#include "command/ordered_work.hpp"
#include "command/progress_bar.hpp"
#include "command/usage_error.hpp"
#include "text/message_text.hpp"

namespace bonferroni::cli {
namespace {

constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

const ValueRule kNegLog10Rule{"-log10 p-values from 0 (--p-scale neglog10), inf for p = 0", 0,
                              std::numeric_limits<double>::max(), true};
const ValueRule kLnRule{"natural logs of p-values, at most 0 (--p-scale ln)", -std::numeric_limits<double>::max(), 0};

std::string input_name(const DecisionRequest& request) {
  if (!request.reads_standard_input()) return request.input.empty() ? "the operands" : quoted_given(request.input);
  return "standard input";
}

std::string observations_text(const Statistic& statistic) {
  std::string text = std::string(statistic.name) + " values";
  if (statistic.lowest == -1 && statistic.highest == 1) return text + " from -1 to 1";
  if (statistic.lowest == 0) return text + " from 0, finite";
  return text + ", finite";
}

// The rule the request's values are read by; `accepted` keeps its words.
ValueRule value_rule(const DecisionRequest& request, std::string& accepted) {
  const Statistic* statistic = request.statistic;
  ValueRule rule = kPValueRule;
  if (statistic == nullptr && request.p_scale == DecisionRequest::PScale::kNegLog10) rule = kNegLog10Rule;
  if (statistic == nullptr && request.p_scale == DecisionRequest::PScale::kLn) rule = kLnRule;
  if (statistic != nullptr) {
    accepted = observations_text(*statistic);
    rule = ValueRule{accepted, statistic->lowest, statistic->highest};
  }
  if (!request.missing.empty()) rule.missing = &request.missing;
  return rule;
}

// The rate each method's threshold gives the observation of `rank` (1 for
// the smallest p-value) among `m` tests; NaN for a method without one.
double threshold_rate(adjust::Method method, double alpha, double m, double rank, double harmonic) {
  const RateMethod& bonferroni = rate_method(RateRule::kBonferroni);
  const RateMethod& sidak = rate_method(RateRule::kSidak);
  const RateMethod& holm = rate_method(RateRule::kHolm);
  switch (method) {
    case adjust::Method::kBonferroni:
      return bonferroni.rate(alpha, m, 0);
    case adjust::Method::kSidak:
      return sidak.rate(alpha, m, 0);
    case adjust::Method::kHolm:
    case adjust::Method::kHochberg:
      return holm.rate(alpha, m, rank);
    case adjust::Method::kHolmSidak:
      return sidak.rate(alpha, m - rank + 1, 0);
    case adjust::Method::kBenjaminiHochberg:
      return rank * alpha / m;
    case adjust::Method::kBenjaminiYekutieli:
      return rank * alpha / (m * harmonic);
    case adjust::Method::kHommel:
    case adjust::Method::kQValue:
    case adjust::Method::kTwoStage:
      break;
  }
  return kMissing;
}

bool has_threshold(adjust::Method method) { return method != adjust::Method::kHommel && !adjust::info(method).adaptive; }

// One method's adjusted values into `out`, and what an adaptive one estimated.
adjust::AdaptiveEstimate adjust_by(const DecisionRequest& request, const adjust::RankedPValues& ranked,
                                   adjust::Method method, std::span<double> out) {
  return ranked.adjust(method, out, {request.pi0, request.alpha});
}

// Each family apart, with its own count of tests, and its rejections.
void adjust_families(const DecisionRequest& request, const Decisions& decisions, const adjust::Families& families,
                     MethodDecisions& made) {
  const std::size_t count = families.size();
  made.family_rejected.assign(count, 0);
  made.family_pi0.resize(count);
  const std::span<const double> values = decisions.on_logs() ? decisions.log_p : decisions.p;
  const adjust::PScale scale = decisions.on_logs() ? adjust::PScale::kNaturalLog : adjust::PScale::kProbability;
  families.adjust_each(values, made.adjusted, [&](std::span<const double> given, std::size_t f, std::span<double> out) {
    const adjust::RankedPValues ranked(given, decisions.family_tests[f], scale);
    const adjust::AdaptiveEstimate estimated = adjust_by(request, ranked, made.info->method, out);
    made.family_pi0[f] = estimated.pi0;
    for (const double value : out) {
      made.family_rejected[f] += adjust::rejected(value, decisions.alpha_bound(request.alpha)) ? 1 : 0;
    }
  });
}
bool threshold_by_rank(adjust::Method method) {
  return method != adjust::Method::kBonferroni && method != adjust::Method::kSidak;
}

double critical_value(const Statistic& statistic, const CellDf& df, double rate, int tails) {
  if (!std::isfinite(rate)) return kMissing;
  try {
    const double value = statistic.exact(df, rate, tails);
    return std::isfinite(value) ? value : kMissing;
  } catch (const std::exception&) {
    return kMissing;
  }
}

// Plain values whose first line opens with a word, among fields, are a table
// read without --column: its header says so, naming the option.
void refuse_a_header(std::string_view text, const ValueRule& rule, std::size_t line = 1) {
  std::size_t start = 0;
  while (start < text.size() && (text[start] == '\n' || text[start] == '\r' || text[start] == ' ' || text[start] == '\t')) {
    line += text[start] == '\n' ? 1 : 0;
    ++start;
  }
  const std::size_t end = std::min(text.find_first_of(" \t\r\n,;", start), text.size());
  std::string_view first = text.substr(start, end - start);
  // A header's line has its fields' separators (a comma, a tab or a
  // semicolon) or a quoted name; words between blanks alone are no table's.
  const std::string_view first_line = text.substr(start, std::min(text.find('\n', start), text.size()) - start);
  const bool quoted = first.size() >= 2 && first.front() == '"' && first.back() == '"';
  if (!quoted && first_line.find_first_of(",\t;") == std::string_view::npos) return;
  if (first.size() >= 2 && first.front() == '"' && first.back() == '"') first = first.substr(1, first.size() - 2);
  if (first.empty() || read_field(first, rule).fault != Fault::kNotNumber) return;
  if (!std::any_of(first.begin(), first.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; })) {
    return;
  }
  throw InputError("line " + std::to_string(line) + ": " + quoted_given(first) +
                   " is not a number, and reads as a table's header; accepted: --column NAME for the column of the "
                   "values, or plain values without a header");
}

// A table's header of numbers alone is a first row of values read as names
// (printf '0.01\n0.02\n' | bonferroni adjust --column 1 would count 1 test).
void refuse_a_header_of_numbers(const InputTable& table) {
  const ValueRule any_number{"", -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(), true};
  for (const std::string& name : table.header()) {
    if (name.empty() || read_field(name, any_number).fault != Fault::kNone) return;
  }
  std::string names;
  for (const std::string& name : table.header()) names += (names.empty() ? "" : ",") + name;
  throw InputError("the header, " + quoted_given(one_line_text(names, 60)) +
                   ", holds numbers alone: the first row of values would be read as the columns' names; accepted: a "
                   "header row of names first, --no-header, or plain values without --column");
}

// --by: each row's family from its columns' fields; --n-column: each
// family's count of tests, the same in every row of the family.
void read_families(const DecisionRequest& request, const InputTable& table, Decisions& decisions) {
  std::vector<std::size_t> columns;
  for (const std::string& name : request.by) columns.push_back(table.column("--by", name));
  std::unordered_map<std::string, std::uint32_t> numbers;
  decisions.family.reserve(table.rows());
  for (std::size_t row = 0; row < table.rows(); ++row) {
    std::string name;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (i > 0) name += ", ";
      name += table.field(row, columns[i]);
    }
    const auto [at, added] = numbers.try_emplace(name, static_cast<std::uint32_t>(decisions.family_names.size()));
    if (added) decisions.family_names.push_back(name);
    decisions.family.push_back(at->second);
  }
  decisions.family_tests.assign(decisions.family_names.size(), 0);
  if (request.n_column.empty()) return;
  const ValueRule count_rule{"whole numbers of tests from 1", 1, 9e15};
  const std::size_t n_column = table.column("--n-column", request.n_column);
  const std::vector<double> counts = table.values(n_column, count_rule);
  for (std::size_t row = 0; row < counts.size(); ++row) {
    const double count = counts[row];
    const std::string place = "row " + std::to_string(row + 1) + ", --n-column " + quoted_given(request.n_column);
    if (std::isnan(count)) continue;
    if (count != std::floor(count)) {
      throw InputError(place + ": " + shortest_text(count) + " is not a whole number; accepted: whole numbers of tests");
    }
    std::size_t& tests = decisions.family_tests[decisions.family[row]];
    if (tests != 0 && tests != static_cast<std::size_t>(count)) {
      throw InputError(place + ": " + shortest_text(count) + " tests for the family " +
                       quoted_given(decisions.family_names[decisions.family[row]]) + ", which an earlier row gives " +
                       std::to_string(tests) + "; accepted: one count in every row of a family");
    }
    tests = static_cast<std::size_t>(count);
  }
}

void read_values(const DecisionRequest& request, std::string text, Decisions& decisions) {
  const Statistic* statistic = request.statistic;
  std::string accepted;
  using PScale = DecisionRequest::PScale;
  std::vector<double> deep;  // the logs of the p-values below the normal doubles, in order
  ValueRule rule = value_rule(request, accepted);
  if (statistic == nullptr && request.p_scale == PScale::kProbability) rule.deep = &deep;
  std::vector<double>& values = statistic == nullptr ? decisions.p : decisions.observed;
  if (!request.column.empty()) {
    const InputTable& table = decisions.table.emplace(std::move(text), request.separator, request.has_header);
    if (request.has_header) refuse_a_header_of_numbers(table);
    values = table.values(table.column("--column", request.column), rule);
    if (!request.label.empty()) {
      decisions.label_column = table.column("--label", request.label);
      decisions.labelled = true;
    }
    if (!request.by.empty()) read_families(request, table, decisions);
    const ValueRule df_rule{"df from 0.001 to 1e10", kMinDf, kMaxDf, false};
    const ValueRule df_or_inf_rule{"df from 0.001 to 1e10, or inf", kMinDf, kMaxDf, true};
    const bool infinite = statistic != nullptr && statistic->infinite_df;
    auto column_df = [&](const std::string& option_column, std::string_view option, const ValueRule& df_rule_here,
                         double CellDf::*member) {
      if (option_column.empty()) return;
      const std::vector<double> df = table.values(table.column(option, option_column), df_rule_here);
      decisions.row_df.resize(df.size(), request.df);
      for (std::size_t i = 0; i < df.size(); ++i) decisions.row_df[i].*member = df[i];
    };
    column_df(request.df_column, "--df-column", infinite ? df_or_inf_rule : df_rule, &CellDf::df);
    column_df(request.df1_column, "--df1-column", df_rule, &CellDf::df1);
    column_df(request.df2_column, "--df2-column", infinite ? df_or_inf_rule : df_rule, &CellDf::df2);
  } else if (!request.reads_standard_input() && request.input.empty()) {
    for (std::size_t i = 0; i < request.items.size(); ++i) {
      if (statistic == nullptr) {
        read_plain(request.items[i], rule, "operand", i + 1, values);
      } else {
        read_plain(request.items[i], rule, "--observed", 0, values);
      }
    }
  } else {
    refuse_a_header(text, rule);
    read_plain(text, rule, "line", 1, values);
  }
  if (values.empty()) {
    throw InputError(input_name(request) + ": no " + (statistic == nullptr ? "p-values" : "observations") +
                     " found; accepted: " + std::string(rule.accepted));
  }
  if (values.size() > std::numeric_limits<std::uint32_t>::max()) {
    throw InputError(input_name(request) + ": more than 4294967295 values; accepted: fewer");
  }
  if (statistic != nullptr) return;
  if (request.p_scale != PScale::kProbability) {
    // The values are logs; the p-values themselves may underflow to 0.
    decisions.log_p = std::move(values);
    if (request.p_scale == PScale::kNegLog10) {
      for (double& value : decisions.log_p) value = adjust::log_of_neg_log10(value);
    }
    values.assign(decisions.log_p.size(), 0);
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = std::exp(decisions.log_p[i]);
    return;
  }
  // A p-value that read as 0 from digits above 0 lies below the double range:
  // then every method works on logs.
  bool below_range = false;
  for (std::size_t i = 0, next = 0; i < values.size(); ++i) {
    if (!(values[i] < std::numeric_limits<double>::min())) continue;
    below_range = below_range || (values[i] == 0 && deep[next] > -INFINITY);
    ++next;
  }
  if (!below_range) return;
  decisions.log_p.resize(values.size());
  std::size_t next = 0;  // the next of `deep`
  for (std::size_t i = 0; i < values.size(); ++i) {
    decisions.log_p[i] = values[i] < std::numeric_limits<double>::min() ? deep[next++] : std::log(values[i]);
  }
}

// The rows' p-values and critical values, each a distribution's tail or
// quantile of a microsecond or more (a tenth of a millisecond in 113 bits):
// a million rows take seconds, so they are worked out in pieces on every
// core and counted on the progress bar, which a terminal shows once the work
// has run for about a second.
class RowWork {
 public:
  RowWork(const Streams& streams, std::size_t total)
      : bar_(streams.err, streams.err_is_terminal, total, [] { return std::chrono::steady_clock::now(); },
             "observed statistics") {}

  // Runs `row(i)` for each i below `rows`; each i is written by one thread.
  void run(std::size_t rows, const std::function<void(std::size_t)>& row) {
    const std::size_t pieces = (rows + kRowsPerPiece - 1) / kRowsPerPiece;
    const unsigned threads = machine_threads();
    run_in_order({pieces, threads, std::max<std::size_t>(threads, 2 * std::size_t{threads}),
                  [&](std::size_t piece, std::size_t) {
                    const std::size_t end = std::min(rows, (piece + 1) * kRowsPerPiece);
                    for (std::size_t i = piece * kRowsPerPiece; i < end; ++i) row(i);
                  },
                  [&](std::size_t piece, std::size_t) {
                    done_ += std::min(rows, (piece + 1) * kRowsPerPiece) - piece * kRowsPerPiece;
                    bar_.update(done_);
                    return true;
                  },
                  [&] { bar_.update(done_); }});
  }

 private:
  static constexpr std::size_t kRowsPerPiece = 1024;
  ProgressBar bar_;
  std::size_t done_ = 0;
};

// How many rows' values the critical values work out: every row for each
// method with a threshold by rank or with a df by row, one value otherwise.
std::size_t critical_rows(const DecisionRequest& request, const Decisions& decisions) {
  std::size_t rows = 0;
  for (const adjust::Method method : request.methods) {
    if (has_threshold(method) && (threshold_by_rank(method) || !decisions.row_df.empty())) {
      rows += decisions.observed.size();
    }
  }
  return rows;
}

void observed_p_values(const DecisionRequest& request, Decisions& decisions, RowWork& work) {
  const Statistic& statistic = *request.statistic;
  decisions.p.resize(decisions.observed.size());
  work.run(decisions.observed.size(), [&](std::size_t i) {
    const CellDf& df = decisions.df_of(request, i);
    const bool missing = std::isnan(decisions.observed[i]) || std::isnan(df.df) || std::isnan(df.df1) ||
                         std::isnan(df.df2);
    decisions.p[i] = missing ? kMissing : statistic.p_value(df, decisions.observed[i], request.tails);
  });
  // An observation far out has a p-value below the double range, 0 as a
  // double: then the methods work on logs (z 45 has ln p = -1016.5).
  bool below_range = false;
  for (const double p : decisions.p) below_range = below_range || p < std::numeric_limits<double>::min();
  if (!below_range) return;
  decisions.log_p.resize(decisions.p.size());
  for (std::size_t i = 0; i < decisions.p.size(); ++i) {
    const double p = decisions.p[i];
    decisions.log_p[i] = std::isnan(p) || p >= std::numeric_limits<double>::min()
                             ? std::log(p)
                             : statistic.log_p_value(decisions.df_of(request, i), decisions.observed[i], request.tails);
  }
}

void critical_values(const DecisionRequest& request, const adjust::RankedPValues& ranked, Decisions& decisions,
                     RowWork& work) {
  const Statistic& statistic = *request.statistic;
  const double m = static_cast<double>(decisions.tests);
  const double harmonic = adjust::harmonic_number(m);
  for (MethodDecisions& method : decisions.methods) {
    const adjust::Method which = method.info->method;
    if (!has_threshold(which)) continue;
    method.critical.assign(decisions.p.size(), kMissing);
    // Without a rank, one value serves every row of the same df.
    const double single = critical_value(statistic, request.df, threshold_rate(which, request.alpha, m, 0, harmonic),
                                         request.tails);
    const auto& order = ranked.ranked();
    if (!threshold_by_rank(which) && decisions.row_df.empty()) {
      for (const auto& entry : order) method.critical[entry.index] = single;
      continue;
    }
    work.run(order.size(), [&](std::size_t k) {
      const std::size_t row = order[k].index;
      const double rate = threshold_rate(which, request.alpha, m, static_cast<double>(k + 1), harmonic);
      method.critical[row] = critical_value(statistic, decisions.df_of(request, row), rate, request.tails);
    });
  }
}

}  // namespace

std::string input_text(const DecisionRequest& request, std::istream* in) {
  if (!request.reads_standard_input() && request.input.empty()) return {};
  std::string accepted;
  const ValueRule rule = value_rule(request, accepted);
  // Plain values are looked at line by line as they come, and a table's
  // header as soon as it is whole, so that a file that is no list of values,
  // or holds no such column, is refused before the rest is read.
  std::vector<double> checked;
  bool values_seen = false;
  bool header_seen = false;
  const LineSink check = [&](std::string_view line, std::size_t number) {
    if (request.column.empty()) {
      // Until the first value, a word is a header's.
      if (!values_seen) refuse_a_header(line, rule, number);
      read_plain(line, rule, "line", number, checked);
      values_seen = values_seen || !checked.empty();
      checked.clear();
      return;
    }
    if (header_seen || line.empty() || line == "\r") return;
    header_seen = true;
    std::optional<InputTable> header;
    try {
      // The blank lines before it keep the header's line number.
      header.emplace(std::string(number - 1, '\n') + std::string(line), request.separator, request.has_header);
    } catch (const InputError&) {
      return;  // a quoted name that goes on past the line: the whole table tells
    }
    header->column("--column", request.column);
  };
  if (request.reads_standard_input()) {
    if (in == nullptr) return {};
    return read_input_text(in->rdbuf(), "standard input", request.max_line, true, check).text;
  }
  return read_input_file(request.input, request.max_line, check).text;
}

Decisions decide(const DecisionRequest& request, std::string text, const Streams& streams) {
  Decisions decisions;
  read_values(request, std::move(text), decisions);
  std::optional<RowWork> work;
  if (request.statistic != nullptr) {
    work.emplace(streams, decisions.observed.size() + critical_rows(request, decisions));
    observed_p_values(request, decisions, *work);
  }
  for (const double p : decisions.p) decisions.present += std::isnan(p) ? 0 : 1;
  if (request.tests != 0 && request.tests < decisions.present) {
    throw InputError("--n: \"" + std::to_string(request.tests) + "\" is below the count of " +
                     (request.statistic == nullptr ? "p-values" : "observations") + " given, " +
                     std::to_string(decisions.present) + "; accepted: a whole number from " +
                     std::to_string(decisions.present));
  }
  const adjust::RankedPValues ranked =
      decisions.on_logs() ? adjust::RankedPValues(decisions.log_p, request.tests, adjust::PScale::kNaturalLog)
                          : adjust::RankedPValues(decisions.p, request.tests);
  decisions.tests = ranked.tests();
  std::optional<adjust::Families> families;
  if (decisions.in_families()) {
    families.emplace(decisions.family, decisions.family_names.size());
    decisions.family_present.assign(families->size(), 0);
    for (std::size_t i = 0; i < decisions.p.size(); ++i) {
      decisions.family_present[decisions.family[i]] += std::isnan(decisions.p[i]) ? 0 : 1;
    }
    decisions.tests = 0;
    for (std::size_t f = 0; f < families->size(); ++f) {
      std::size_t& tests = decisions.family_tests[f];
      if (tests != 0 && tests < decisions.family_present[f]) {
        throw InputError("--n-column: " + std::to_string(tests) + " tests for the family " +
                         quoted_given(decisions.family_names[f]) + " is below its count of values given, " +
                         std::to_string(decisions.family_present[f]) + "; accepted: at least that count");
      }
      if (tests == 0) tests = decisions.family_present[f];
      decisions.tests += tests;
    }
  }
  for (const adjust::Method method : request.methods) {
    MethodDecisions& made = decisions.methods.emplace_back();
    made.info = &adjust::info(method);
    made.adjusted.resize(decisions.p.size());
  }
  // Each method on a thread of its own (command/ordered_work.hpp): they share the one ranking.
  const std::size_t count = decisions.methods.size();
  run_in_order({count, static_cast<unsigned>(count), count,
                [&](std::size_t i, std::size_t) {
                  MethodDecisions& made = decisions.methods[i];
                  if (families) {
                    adjust_families(request, decisions, *families, made);
                  } else {
                    const adjust::AdaptiveEstimate estimated = adjust_by(request, ranked, made.info->method, made.adjusted);
                    made.pi0 = estimated.pi0;
                    made.first_stage = estimated.first_stage;
                  }
                  for (const double adjusted : made.adjusted) {
                    made.rejected_count += adjust::rejected(adjusted, decisions.alpha_bound(request.alpha)) ? 1 : 0;
                  }
                },
                [](std::size_t, std::size_t) { return true; }});
  // Critical values stand on one family's ranks: with families there are none.
  if (request.statistic != nullptr && !decisions.in_families()) critical_values(request, ranked, decisions, *work);
  if (request.sort) {
    decisions.order.reserve(decisions.p.size());
    for (const auto& entry : ranked.ranked()) decisions.order.push_back(entry.index);
    for (std::size_t i = 0; i < decisions.p.size(); ++i) {
      if (std::isnan(decisions.p[i])) decisions.order.push_back(static_cast<std::uint32_t>(i));
    }
  }
  if (request.rejected_only) {
    // The rows some method rejects, in the order chosen.
    const double bound = decisions.alpha_bound(request.alpha);
    auto rejected = [&](std::uint32_t row) {
      return std::any_of(decisions.methods.begin(), decisions.methods.end(),
                         [&](const MethodDecisions& made) { return adjust::rejected(made.adjusted[row], bound); });
    };
    std::vector<std::uint32_t> shown;
    const std::size_t rows = decisions.order.empty() ? decisions.p.size() : decisions.order.size();
    for (std::size_t position = 0; position < rows; ++position) {
      const auto row = decisions.order.empty() ? static_cast<std::uint32_t>(position) : decisions.order[position];
      if (rejected(row)) shown.push_back(row);
    }
    decisions.order = std::move(shown);
    decisions.selected = true;
  }
  return decisions;
}

}  // namespace bonferroni::cli
