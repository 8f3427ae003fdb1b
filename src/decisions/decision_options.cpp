// The options of the decision commands through CLI11, as the tables' options
// are read: every value arrives as text and is checked here, so each refusal
// says what was given and what is accepted.
#include "decisions/decision_options.hpp"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <string>

#include "command/names.hpp"
#include "command/number_list.hpp"
#include "command/option_checks.hpp"
#include "command/option_table.hpp"
#include "command/usage_error.hpp"

namespace bonferroni::cli {
namespace {

std::string method_names() {
  std::string names;
  for (const adjust::MethodInfo& info : adjust::methods()) {
    if (!names.empty()) names += ", ";
    names += info.name;
    if (info.method == adjust::Method::kBenjaminiHochberg) names += " (or " + std::string(kFdr) + ")";
  }
  return names + ", or " + std::string(kAll);
}

std::vector<adjust::Method> methods_of(const std::string& text) {
  if (text.empty()) return {adjust::Method::kBonferroni};
  std::vector<adjust::Method> chosen;
  auto add = [&chosen](adjust::Method method) {
    if (std::find(chosen.begin(), chosen.end(), method) == chosen.end()) chosen.push_back(method);
  };
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    const std::string_view name = std::string_view(text).substr(start, comma - start);
    if (same_name(name, kAll)) {
      for (const adjust::MethodInfo& info : adjust::methods()) add(info.method);
    } else if (same_name(name, kFdr)) {
      add(adjust::Method::kBenjaminiHochberg);
    } else {
      const auto found = std::find_if(adjust::methods().begin(), adjust::methods().end(),
                                      [name](const adjust::MethodInfo& info) { return same_name(name, info.name); });
      if (found == adjust::methods().end()) refuse_option_value("--method", name, method_names() + ", in a list such as holm,bh");
      add(found->method);
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return chosen;
}

// One number of an option, by the rule of its lists.
double one_value(const std::string& text, const ListRule& rule) {
  const std::vector<double> values = parse_number_list(text, rule);
  if (values.size() != 1) refuse_option_value(rule.option, text, "one value; " + std::string(rule.accepted));
  return values.front();
}

Form form_of(const std::string& text) {
  if (text.empty()) return Form::kText;
  for (const auto& [name, form] : kFormNames) {
    if (same_name(text, name)) return form;
  }
  refuse_option_value("--format", text, "text, csv, json, markdown (or md)");
}

void read_common(DecisionRequest& request, const OptionTexts& texts) {
  request.methods = methods_of(texts.method);
  if (!texts.alpha.empty()) {
    request.alpha = one_value(texts.alpha, {"--alpha", "a rate from 1e-100, below 1, such as 0.05", rate_valid,
                                            false, false});
  }
  if (!texts.n.empty()) {
    request.tests = static_cast<std::size_t>(
        one_value(texts.n, {"--n", "a whole number of tests from 1, at least the count of p-values", count_valid,
                            false, false, true}));
  }
  request.form = form_of(texts.format);
  if (!texts.digits.empty()) {
    const std::string accepted = "a whole number from 0 to " + std::to_string(kMaxDigits);
    if (texts.digits.size() > 2 || !std::all_of(texts.digits.begin(), texts.digits.end(), ::isdigit) ||
        std::stoi(texts.digits) > kMaxDigits) {
      refuse_option_value("--digits", texts.digits, accepted);
    }
    request.digits = std::stoi(texts.digits);
  }
  request.sort = texts.sort;
  request.input = texts.input;
  request.column = texts.column;
  request.label = texts.label;
  if (request.column.empty() && !request.label.empty()) {
    throw UsageError("--label: " + quoted_given(request.label) +
                     " names a column of a table, and there is none; accepted: --label NAME with --column NAME");
  }
}

void refuse_without_table(std::string_view option, const std::string& given) {
  if (!given.empty()) {
    throw UsageError(std::string(option) + ": " + quoted_given(given) +
                     " names a column of a table, and there is none; accepted: " + std::string(option) +
                     " NAME with --column NAME");
  }
}

void refuse_not_taken(std::string_view option, const std::string& given, std::string_view statistic,
                      std::string_view instead) {
  if (!given.empty()) {
    throw UsageError(std::string(option) + ": " + quoted_given(given) + " is not taken for " +
                     std::string(statistic) + "; accepted: " + std::string(instead));
  }
}

// One df of the statistic: a value, or a column of the table.
double df_of(const std::string& value, const std::string& column, std::string_view option,
             std::string_view column_option, std::string_view statistic, bool infinity) {
  if (!value.empty() && !column.empty()) {
    throw UsageError(std::string(option) + ": " + quoted_given(value) + " is given beside " +
                     std::string(column_option) + "; accepted: one of them");
  }
  if (value.empty() && column.empty()) {
    throw UsageError(std::string(option) + ": missing; " + std::string(statistic) + " needs its degrees of freedom: " +
                     std::string(option) + " N, or " + std::string(column_option) + " NAME with a table");
  }
  if (value.empty()) return 0;
  const std::string accepted = infinity ? "a number from 0.001 to 1e10, or inf" : "a number from 0.001 to 1e10";
  return one_value(value, {option, accepted, df_valid, false, infinity});
}

void read_observed(DecisionRequest& request, const OptionTexts& texts) {
  const Statistic& statistic = *request.statistic;
  const std::string name(statistic.name);
  if (texts.observed.empty() && texts.column.empty()) {
    throw UsageError("no observations given; accepted: --observed LIST, --observed - (standard input), or --column "
                     "NAME with a table on standard input or in --input FILE");
  }
  if (!texts.observed.empty() && !texts.column.empty()) {
    throw UsageError("--observed: " + quoted_given(texts.observed) +
                     " is given beside --column; accepted: one of them");
  }
  if (!texts.observed.empty() && !texts.input.empty()) {
    throw UsageError("--input: " + quoted_given(texts.input) +
                     " is given beside --observed; accepted: --input FILE with --column NAME");
  }
  if (!texts.observed.empty()) request.items = {texts.observed};
  if (texts.column.empty()) {
    refuse_without_table("--df-column", texts.df_column);
    refuse_without_table("--df1-column", texts.df1_column);
    refuse_without_table("--df2-column", texts.df2_column);
  }
  if (!texts.tails.empty()) {
    if (!statistic.two_tailed) {
      throw UsageError("--tails: " + quoted_given(texts.tails) + " is not taken for " + name +
                       ", whose p-value is always of the upper tail; accepted: no --tails");
    }
    if (texts.tails != "1" && texts.tails != "2") refuse_option_value("--tails", texts.tails, "1 or 2");
    request.tails = texts.tails == "1" ? 1 : 2;
  } else {
    request.tails = statistic.two_tailed ? 2 : 1;
  }
  switch (statistic.df_kind) {
    case DfKind::kNone:
      refuse_not_taken("--df", texts.df, name, "no df");
      refuse_not_taken("--df1", texts.df1, name, "no df");
      refuse_not_taken("--df2", texts.df2, name, "no df");
      refuse_not_taken("--df-column", texts.df_column, name, "no df");
      refuse_not_taken("--df1-column", texts.df1_column, name, "no df");
      refuse_not_taken("--df2-column", texts.df2_column, name, "no df");
      break;
    case DfKind::kOne:
      refuse_not_taken("--df1", texts.df1, name, "--df");
      refuse_not_taken("--df2", texts.df2, name, "--df");
      refuse_not_taken("--df1-column", texts.df1_column, name, "--df-column");
      refuse_not_taken("--df2-column", texts.df2_column, name, "--df-column");
      request.df.df = df_of(texts.df, texts.df_column, "--df", "--df-column", name, statistic.infinite_df);
      request.df_column = texts.df_column;
      break;
    case DfKind::kTwo:
      refuse_not_taken("--df", texts.df, name, "--df1 (numerator) and --df2 (denominator)");
      refuse_not_taken("--df-column", texts.df_column, name, "--df1-column and --df2-column");
      request.df.df1 = df_of(texts.df1, texts.df1_column, "--df1", "--df1-column", name, false);
      request.df.df2 = df_of(texts.df2, texts.df2_column, "--df2", "--df2-column", name, statistic.infinite_df);
      request.df1_column = texts.df1_column;
      request.df2_column = texts.df2_column;
      break;
  }
}

// An option of another command: which command takes it.
[[noreturn]] void refuse_other_commands(const std::string& given, unsigned takers, Command command,
                                        const CommandOptions& options) {
  const Statistic* statistic = find_statistic(options.texts.statistic);
  const std::string_view name = statistic != nullptr ? statistic->name : std::string_view();
  if (command == Command::kAdjust) {
    throw UsageError(quoted_given(given) + " belongs to " + commands_text(takers, name) +
                     ", not to bonferroni adjust; accepted: the options bonferroni adjust --help lists");
  }
  // A statistic's line is read as observations because of an option only they take.
  const std::string observed_by = first_given_only_of(options, Command::kObserved);
  throw UsageError(quoted_given(given) + " belongs to " + commands_text(takers, name) + ", and " + observed_by +
                   " to " + commands_text(commands_taking(observed_by), name) +
                   ": not taken together; accepted: the options of one of them");
}

}  // namespace

ParsedDecision parse_decision_command_line(Command command, const std::vector<std::string>& args) {
  const bool adjusting = command == Command::kAdjust;
  CommandOptions options(command);
  CLI::App& app = options.app;
  const OptionTexts& texts = options.texts;
  if (auto shown = parse_checked(app, args, options.given)) return {std::nullopt, std::move(*shown)};
  std::vector<std::string> extras = app.remaining();
  const auto end_of_options = std::find(extras.begin(), extras.end(), "--");
  const auto operands_from = end_of_options - extras.begin();
  if (end_of_options != extras.end()) extras.erase(end_of_options);
  DecisionRequest request;
  for (std::size_t i = 0; i < extras.size(); ++i) {
    const std::string& extra = extras[i];
    const bool operand = static_cast<std::ptrdiff_t>(i) >= operands_from;
    // "-" is standard input, and "-0.5" a p-value below 0, not an option.
    const bool number_like = extra == "-" || (extra.size() > 1 && (std::isdigit(static_cast<unsigned char>(extra[1])) ||
                                                                   extra[1] == '.'));
    if (extra.starts_with("-") && !operand && !number_like) {
      if (const unsigned takers = commands_taking(extra); takers != 0) refuse_other_commands(extra, takers, command, options);
      throw UsageError(quoted_given(extra) + " is not an option" + nearest_options(app, extra) +
                       "; accepted: the options bonferroni " + (adjusting ? "adjust " : "t --observed - ") +
                       "--help lists");
    }
    if (!adjusting) throw UsageError(quoted_given(extra) + " is one argument too many; accepted: one statistic and options");
    request.items.push_back(extra);
  }
  read_common(request, texts);
  if (adjusting) {
    if (!request.items.empty() && !request.input.empty()) {
      throw UsageError("--input: " + quoted_given(request.input) +
                       " is given beside p-values as operands; accepted: one of them");
    }
    if (!request.items.empty() && !request.column.empty() && !request.reads_standard_input()) {
      throw UsageError("--column: " + quoted_given(request.column) +
                       " names a column of a table, and operands are plain p-values; accepted: --column NAME with a "
                       "table on standard input or in --input FILE");
    }
    return {request, ""};
  }
  if (texts.statistic.empty()) {
    throw UsageError("no statistic given for the observations; accepted: z, t, f, r, chi2, or bonferroni adjust for "
                     "p-values");
  }
  request.statistic = find_statistic(texts.statistic);
  if (request.statistic == nullptr) refuse_option_value("statistic", texts.statistic, "z, t, f, r, chi2 (or chisq)");
  read_observed(request, texts);
  return {request, ""};
}

}  // namespace bonferroni::cli
