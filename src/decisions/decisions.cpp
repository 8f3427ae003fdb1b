#include "decisions/decisions.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>

#include "adjust/harmonic.hpp"
#include "command/rate_methods.hpp"
#include "command/ordered_work.hpp"
#include "command/progress_bar.hpp"
#include "command/usage_error.hpp"

namespace bonferroni::cli {
namespace {

constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

const ValueRule kPValueRule{"p-values from 0 to 1", 0, 1};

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
  if (statistic == nullptr) return kPValueRule;
  accepted = observations_text(*statistic);
  return ValueRule{accepted, statistic->lowest, statistic->highest};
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
      break;
  }
  return kMissing;
}

bool has_threshold(adjust::Method method) { return method != adjust::Method::kHommel; }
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

void read_values(const DecisionRequest& request, std::string text, Decisions& decisions) {
  const Statistic* statistic = request.statistic;
  std::string accepted;
  const ValueRule rule = value_rule(request, accepted);
  std::vector<double>& values = statistic == nullptr ? decisions.p : decisions.observed;
  if (!request.column.empty()) {
    const InputTable& table = decisions.table.emplace(std::move(text));
    values = table.values(table.column("--column", request.column), rule);
    if (!request.label.empty()) {
      decisions.label_column = table.column("--label", request.label);
      decisions.labelled = true;
    }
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
    read_plain(text, rule, "line", 1, values);
  }
  if (values.empty()) {
    throw InputError(input_name(request) + ": no " + (statistic == nullptr ? "p-values" : "observations") +
                     " found; accepted: " + std::string(rule.accepted));
  }
  if (values.size() > std::numeric_limits<std::uint32_t>::max()) {
    throw InputError(input_name(request) + ": more than 4294967295 values; accepted: fewer");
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
  bool header_seen = false;
  const LineSink check = [&](std::string_view line, std::size_t number) {
    if (request.column.empty()) {
      read_plain(line, rule, "line", number, checked);
      checked.clear();
      return;
    }
    if (header_seen || line.empty() || line == "\r") return;
    header_seen = true;
    std::optional<InputTable> header;
    try {
      // The blank lines before it keep the header's line number.
      header.emplace(std::string(number - 1, '\n') + std::string(line));
    } catch (const InputError&) {
      return;  // a quoted name that goes on past the line: the whole table tells
    }
    header->column("--column", request.column);
  };
  if (request.reads_standard_input()) {
    if (in == nullptr) return {};
    return read_input_text(in->rdbuf(), "standard input", request.max_line, true, check).text;
  }
  const std::string source = "--input " + quoted_given(request.input);
  const std::filesystem::path path(request.input);
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) {
    throw InputError("--input: " + quoted_given(request.input) + " is a folder; accepted: a file to read");
  }
  errno = 0;
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    const int reason = errno;
    throw InputError("--input: " + quoted_given(request.input) + " cannot be read: " +
                     (reason != 0 ? std::strerror(reason) : "it does not open") + "; accepted: a file to read");
  }
  // A regular file must end where it stood when it was opened: one cut short
  // (or written to) while it is read is not taken for the whole of it.
  const bool regular = std::filesystem::is_regular_file(path, error);
  const std::uintmax_t size = regular ? std::filesystem::file_size(path, error) : 0;
  InputText read =
      read_input_text(file.rdbuf(), source, request.max_line, true, check, error ? 0 : static_cast<std::size_t>(size));
  if (regular) {
    const std::uintmax_t now = std::filesystem::file_size(path, error);
    if (error || read.bytes != size || now != size) {
      throw InputError(source + " changed while it was read: " + std::to_string(read.bytes) + " bytes read of " +
                       std::to_string(size) + (error ? ", and it is gone" : ", and it holds " + std::to_string(now)) +
                       " now; accepted: a file that stays as it is until it has been read");
    }
  }
  return std::move(read.text);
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
  const adjust::RankedPValues ranked(decisions.p, request.tests);
  decisions.tests = ranked.tests();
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
                  ranked.adjust(made.info->method, made.adjusted);
                  for (const double adjusted : made.adjusted) {
                    made.rejected_count += adjust::rejected(adjusted, request.alpha) ? 1 : 0;
                  }
                },
                [](std::size_t, std::size_t) { return true; }});
  if (request.statistic != nullptr) critical_values(request, ranked, decisions, *work);
  if (request.sort) {
    decisions.order.reserve(decisions.p.size());
    for (const auto& entry : ranked.ranked()) decisions.order.push_back(entry.index);
    for (std::size_t i = 0; i < decisions.p.size(); ++i) {
      if (std::isnan(decisions.p[i])) decisions.order.push_back(static_cast<std::uint32_t>(i));
    }
  }
  return decisions;
}

}  // namespace bonferroni::cli
