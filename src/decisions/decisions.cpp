#include "decisions/decisions.hpp"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <limits>

#include "adjust/harmonic.hpp"
#include "command/rate_methods.hpp"
#include "command/ordered_work.hpp"
#include "command/usage_error.hpp"

namespace bonferroni::cli {
namespace {

constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

const ValueRule kPValueRule{"p-values from 0 to 1", 0, 1};

std::string read_stream(std::istream& in, std::size_t expected = 0) {
  std::string text;
  text.reserve(expected + 1);
  constexpr std::size_t kChunk = 1 << 20;
  for (;;) {
    const std::size_t size = text.size();
    const std::size_t room = text.capacity() > size ? text.capacity() - size : kChunk;
    text.resize(size + room);
    const auto got =
        in.rdbuf() == nullptr ? 0 : in.rdbuf()->sgetn(text.data() + size, static_cast<std::streamsize>(room));
    text.resize(size + static_cast<std::size_t>(got));
    if (got <= 0) break;
  }
  return text;
}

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
  const std::string accepted = statistic == nullptr ? "" : observations_text(*statistic);
  const ValueRule rule = statistic == nullptr ? kPValueRule : ValueRule{accepted, statistic->lowest, statistic->highest};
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

void observed_p_values(const DecisionRequest& request, Decisions& decisions) {
  const Statistic& statistic = *request.statistic;
  decisions.p.resize(decisions.observed.size());
  for (std::size_t i = 0; i < decisions.observed.size(); ++i) {
    const CellDf& df = decisions.df_of(request, i);
    const bool missing = std::isnan(decisions.observed[i]) || std::isnan(df.df) || std::isnan(df.df1) ||
                         std::isnan(df.df2);
    decisions.p[i] = missing ? kMissing : statistic.p_value(df, decisions.observed[i], request.tails);
  }
}

void critical_values(const DecisionRequest& request, const adjust::RankedPValues& ranked, Decisions& decisions) {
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
    for (std::size_t k = 0; k < order.size(); ++k) {
      const std::size_t row = order[k].index;
      if (!threshold_by_rank(which) && decisions.row_df.empty()) {
        method.critical[row] = single;
        continue;
      }
      const double rate = threshold_rate(which, request.alpha, m, static_cast<double>(k + 1), harmonic);
      method.critical[row] = critical_value(statistic, decisions.df_of(request, row), rate, request.tails);
    }
  }
}

}  // namespace

std::string input_text(const DecisionRequest& request, std::istream* in) {
  if (request.reads_standard_input()) return in == nullptr ? std::string() : read_stream(*in);
  if (request.input.empty()) return {};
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
  // A regular file's size spares the text its growing copies.
  const auto size = std::filesystem::is_regular_file(path, error) ? std::filesystem::file_size(path, error) : 0;
  return read_stream(file, error ? 0 : static_cast<std::size_t>(size));
}

Decisions decide(const DecisionRequest& request, std::string text) {
  Decisions decisions;
  read_values(request, std::move(text), decisions);
  if (request.statistic != nullptr) observed_p_values(request, decisions);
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
  if (request.statistic != nullptr) critical_values(request, ranked, decisions);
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
