// The options of the decision commands through CLI11, as the tables' options
// are read: every value arrives as text and is checked here, so each refusal
// says what was given and what is accepted.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <string>

#include "completion/completion.hpp"
#include "decisions/decision_request.hpp"
#include "command/names.hpp"
#include "command/number_list.hpp"
#include "command/option_checks.hpp"
#include "command/usage_error.hpp"

#ifndef BONFERRONI_VERSION
#error "BONFERRONI_VERSION names the program's version"
#endif

namespace bonferroni::cli {
namespace {

constexpr std::string_view kCommand = "adjust";

// The options only decisions have: any of them makes a statistic's command
// line a decision.
constexpr std::array<std::string_view, 9> kDecisionOptions{
    "--observed", "--column", "--input", "--label", "--df-column", "--df1-column", "--df2-column", "--sort", "--n"};

constexpr std::string_view kAdjustExamples = R"(Examples:
  bonferroni adjust 0.01 0.04 0.03 0.005
  bonferroni adjust --method holm,bh 0.01,0.04,0.03,0.005
  bonferroni adjust --method all --format csv < p-values.txt
  bonferroni adjust --input results.csv --column p --label gene --method bh --sort

Missing values (an empty field, NA, NaN) stay in place and are not counted.
Exit status: 0 answered; 1 the answer could not be written;
2 the command line or the input was not taken.)";

constexpr std::string_view kObservedExamples = R"(Examples:
  bonferroni t --df 20 --observed 2.1,3.5,-1.2
  bonferroni z --observed 1.5,2.8,3.1 --method holm
  bonferroni r --df 28 --observed 0.45,0.61 --tails 1
  bonferroni f --df1 3 --df2 40 --observed 4.2,2.1 --method all
  bonferroni t --input tests.csv --column t --df-column df --label test --method holm

r's df is n - 2 for n pairs. The p-value of an observation is two-tailed for
z, t and r (at its size), the upper tail with --tails 1 and for F and chi2.
Critical values: the one value of Bonferroni and Sidak, the value at the
observation's rank for the stepwise methods; Hommel has none.
Exit status: 0 answered; 1 the answer could not be written;
2 the command line or the input was not taken.)";

struct OptionTexts {
  std::string statistic, method, alpha, n, format, digits, input, column, label, observed, df, df1, df2, df_column,
      df1_column, df2_column, tails;
  bool sort = false;
};

// The names --method takes beside the methods' own.
constexpr std::string_view kFdr = "fdr";  // bh
constexpr std::string_view kAll = "all";  // every method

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

// A decision command's options: the parser reads them into `texts`, and the
// shells' completion scripts are made from the same table.
struct DecisionOptions {
  explicit DecisionOptions(bool adjusting);
  OptionTexts texts;
  GivenOptions given;  // each option and its text
  CLI::App app;
};

DecisionOptions::DecisionOptions(bool adjusting)
    : app{adjusting ? "Adjusted p-values and verdicts for many tests at once: bonferroni adjust [OPTIONS] "
                      "[P ...], the p-values P as operands (blanks or commas between them), on standard input "
                      "(no operand, or -), or in --input FILE."
                    : "The p-values of observed statistics, adjusted, with critical values and verdicts.",
          adjusting ? "bonferroni adjust" : "bonferroni"} {
  app.footer(std::string(adjusting ? kAdjustExamples : kObservedExamples));
  app.set_version_flag("-V,--version", std::string("bonferroni ") + BONFERRONI_VERSION);
  app.allow_extras();
  auto option = [this](const char* names, std::string& text, const char* type, const char* help) {
    add_given_option(app, given, names, text, type, help);
  };
  if (!adjusting) {
    option("statistic", texts.statistic, "STATISTIC", "z, t, f, r or chi2 (chisq); letters in any case");
    option("--observed", texts.observed, "LIST",
           "the observed values, blanks or commas between them, or - for standard input");
    option("-d,--df", texts.df, "N", "df of t (inf taken), r (n - 2 for n pairs) and chi2");
    option("--df1", texts.df1, "N", "numerator degrees of freedom of F");
    option("--df2", texts.df2, "N", "denominator degrees of freedom of F (inf taken)");
    option("--df-column", texts.df_column, "NAME", "each row's df from this column of the table");
    option("--df1-column", texts.df1_column, "NAME", "each row's numerator df of F from this column");
    option("--df2-column", texts.df2_column, "NAME", "each row's denominator df of F from this column");
    option("--tails", texts.tails, "N", "1 (upper tail) or 2 for z, t and r (default 2); F and chi2: the upper tail");
  }
  option("--method", texts.method, "LIST",
         "bonferroni (default), sidak, holm, holm-sidak, hochberg, hommel, bh (fdr), by, or all; e.g. holm,bh");
  option("-a,--alpha", texts.alpha, "A", "the rate each method controls, from 1e-100, below 1 (default 0.05)");
  option("--n", texts.n, "N", "the number of tests, when only some of their p-values are given (at least their count)");
  app.add_flag("--sort", texts.sort, "rows by p-value, smallest first (default: the input's order)");
  option("--input", texts.input, "FILE", "read the values from FILE (- for standard input)");
  option("--column", texts.column, "NAME",
         "the input is a CSV table (TSV when its header has tabs) with a header row: the values' column, by name or "
         "1-based number");
  option("--label", texts.label, "NAME", "the table's column that names each row in text, Markdown and JSON");
  option("-f,--format", texts.format, "FORM",
         "text (default), csv (a table's columns unchanged, the new ones after), json or markdown");
  if (!adjusting) option("--digits", texts.digits, "N", "decimals of the critical values in text and markdown (default 4)");
}

bool is_option_name(std::string_view arg, std::string_view name) {
  return arg == name || (arg.starts_with(name) && arg.size() > name.size() && arg[name.size()] == '=');
}

}  // namespace

bool is_decision_command(const std::vector<std::string>& args) {
  if (!args.empty() && same_name(args.front(), kCommand)) return true;
  for (const std::string& arg : args) {
    if (arg == "--") break;
    for (const std::string_view name : kDecisionOptions) {
      if (is_option_name(arg, name)) return true;
    }
  }
  return false;
}

ParsedDecision parse_decision_command_line(const std::vector<std::string>& all_args) {
  const bool adjusting = !all_args.empty() && same_name(all_args.front(), kCommand);
  const std::vector<std::string> args(all_args.begin() + (adjusting ? 1 : 0), all_args.end());
  DecisionOptions options(adjusting);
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

std::string nearest_observed_options(std::string_view given) {
  return nearest_options(DecisionOptions(false).app, given);
}

std::string completion_script_with_decisions(const CLI::App& tables, std::string_view shell) {
  const DecisionOptions observed(false), adjusting(true);
  std::vector<std::string> methods;
  for (const adjust::MethodInfo& info : adjust::methods()) methods.emplace_back(info.name);
  methods.emplace_back(kFdr);
  methods.emplace_back(kAll);
  return completion_script({tables, observed.app, adjusting.app, std::string(kCommand), methods}, shell);
}

}  // namespace bonferroni::cli
