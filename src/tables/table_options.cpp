// The options through CLI11, which takes care of the GNU forms (--opt=value,
// --opt value, short options, "--" before operands); every value arrives as text and is checked
// here, so each refusal can say what was given and what is accepted.
#include "tables/table_options.hpp"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "command/names.hpp"
#include "command/number_list.hpp"
#include "command/option_checks.hpp"
#include "command/option_table.hpp"
#include "command/usage_error.hpp"

namespace bonferroni::cli {
namespace {

// Turns the arguments of a table command into a checked request, or into the text that answers
// them instead. The parser fills a set of option texts, leftover arguments are refused, and only
// then are the texts converted one by one. An empty text stands for an option that was not given,
// so each converter first settles its default or reports what is missing. The statistic is
// resolved before the tails and df, which depend on it, and the size of the table is checked last,
// once its lists are known. Refusals leave as UsageError.
std::string statistic_names() {
  std::string names;
  for (const Statistic& statistic : statistics()) {
    if (!names.empty()) names += ", ";
    names += statistic.name;
    if (!statistic.alias.empty()) names += " (or " + std::string(statistic.alias) + ")";
  }
  return names;
}

const Statistic& statistic_of(const std::string& text) {
  if (text.empty()) throw UsageError("no statistic given; accepted: " + statistic_names());
  const Statistic* statistic = find_statistic(text);
  // The dereference below relies on this refusal never returning, since the pointer is null here.
  if (statistic == nullptr) refuse_option_value("statistic", text, statistic_names());
  return *statistic;
}

const RateMethod& method_of(const std::string& text) {
  // With no --method the first entry of rate_methods() applies, so reordering that list changes
  // the default.
  if (text.empty()) return rate_methods().front();
  const RateMethod* method = find_rate_method(text);
  if (method == nullptr) {
    std::string names;
    for (const RateMethod& m : rate_methods()) names += (names.empty() ? "" : ", ") + std::string(m.name);
    refuse_option_value("--method", text, names);
  }
  return *method;
}

constexpr unsigned kMaxThreads = 256;

unsigned threads_of(const std::string& text) {
  // Zero is the mark for "not given": run_of in table_command.cpp then takes machine_threads()
  // instead. A typed 0 is refused further down, so it cannot be mistaken for this mark.
  if (text.empty()) return 0;
  const std::string accepted = "a whole number from 1 to " + std::to_string(kMaxThreads);
  // The length is limited before std::stoi so that a long run of digits cannot overflow int and
  // throw something other than a UsageError. Requiring digits alone also rules out signs, blanks
  // and trailing letters. Leading zeros pass within four characters: "0256" is read as 256,
  // "00256" is refused.
  if (text.size() > 4 || !std::all_of(text.begin(), text.end(), ::isdigit)) refuse_option_value("--threads", text, accepted);
  const int threads = std::stoi(text);
  // Texts such as "0" and "257" pass the digit check and are refused here.
  if (threads < 1 || threads > static_cast<int>(kMaxThreads)) refuse_option_value("--threads", text, accepted);
  return static_cast<unsigned>(threads);
}

// Gives 1 or 2. What may be typed depends on the statistic, and for a two-tailed one also on the
// values shown, so both must be settled before the call.
int tails_of(const std::string& text, const Statistic& statistic, ShownValues shown) {
  if (text.empty()) return statistic.two_tailed ? 2 : 1;
  if (!statistic.two_tailed) {
    // Its critical value is that of the upper tail: one tail, which may be said.
    if (text == "1") return 1;
    throw UsageError("--tails: " + quoted_given(text) + " is not taken for " + std::string(statistic.name) +
                     ", whose critical value is always of the upper tail; accepted: 1, or no --tails");
  }
  if (text != "1" && text != "2") refuse_option_value("--tails", text, "1 or 2");
  // The text is "1" or "2" by now, so this catches an explicit "1" together with classic values,
  // whether shown alone or beside the exact ones. An omitted option has already returned 2 for
  // these statistics.
  if (text == "1" && shown != ShownValues::kExact) {
    throw UsageError("--tails: \"1\" has no classic value, the page's " + std::string(statistic.name) +
                     " is two-tailed; accepted with --classic or --compare: 2");
  }
  return text == "1" ? 1 : 2;
}

// The fallback stands in only for an option left out; a given text always goes through the parser
// and its rule.
std::vector<double> list_of(const std::string& text, const ListRule& rule, std::vector<double> fallback) {
  return text.empty() ? fallback : parse_number_list(text, rule);
}

// The df options of the statistic: required where it has them, refused where not.
void read_df(Request& request, const OptionTexts& texts) {
  const Statistic& statistic = *request.statistic;
  const std::string name(statistic.name);
  constexpr std::string_view kFiniteDf = "numbers from 0.001 to 1e10; lists and ranges such as 1-30,40,60,120";
  constexpr std::string_view kDfOrInf =
      "numbers from 0.001 to 1e10, or inf; lists and ranges such as 1-30,40,60,120,inf";
  const ListRule df_rule{"--df", statistic.infinite_df ? kDfOrInf : kFiniteDf, df_valid, true, statistic.infinite_df};
  const ListRule df1_rule{"--df1", kFiniteDf, df_valid, true, false};
  const ListRule df2_rule{"--df2", kDfOrInf, df_valid, true, statistic.infinite_df};
  // Refuses a df option that the statistic has no use for, rather than ignoring it, and names what
  // to give instead. An empty text passes.
  auto refuse_given = [&](std::string_view option, const std::string& given, std::string_view instead) {
    if (!given.empty()) {
      throw UsageError(std::string(option) + ": " + quoted_given(given) + " is not taken for " + name + "; accepted: " +
                       std::string(instead));
    }
  };
  switch (statistic.df_kind) {
    case DfKind::kNone:
      refuse_given("--df", texts.df, "no df");
      refuse_given("--df1", texts.df1, "no df");
      refuse_given("--df2", texts.df2, "no df");
      break;
    case DfKind::kOne:
      refuse_given("--df1", texts.df1, "--df");
      refuse_given("--df2", texts.df2, "--df");
      if (texts.df.empty()) throw UsageError("--df: missing; " + name + " needs its degrees of freedom, " +
                                             std::string(df_rule.accepted));
      request.df = parse_number_list(texts.df, df_rule);
      break;
    case DfKind::kTwo:
      refuse_given("--df", texts.df, "--df1 (numerator) and --df2 (denominator)");
      if (texts.df1.empty() || texts.df2.empty()) {
        // When both are missing, --df1 is the one named at the front; the rest of the message asks
        // for both anyway.
        throw UsageError(std::string(texts.df1.empty() ? "--df1" : "--df2") + ": missing; " + name +
                         " needs both --df1 (numerator) and --df2 (denominator)");
      }
      request.df1 = parse_number_list(texts.df1, df1_rule);
      request.df2 = parse_number_list(texts.df2, df2_rule);
      break;
  }
}

// Counts the cells without building them. A ladder has one cell for each rank from 1 to m, other
// methods one for each count: comparisons 2 and 3 with two alphas and four df give (2 + 3) * 2 * 4
// = 40 cells on a ladder and 2 * 2 * 4 = 16 otherwise. The product is formed in double because the
// lists can multiply beyond what std::size_t holds. A df list the statistic does not use is empty
// and counts as a factor of 1.
std::size_t cell_count(const Request& request, std::size_t limit) {
  double per_df = 0;
  for (const double m : request.comparisons) per_df += request.method->ladder ? m : 1;
  const double count = per_df * static_cast<double>(request.alphas.size()) *
                       static_cast<double>(std::max<std::size_t>(request.df.size(), 1)) *
                       static_cast<double>(std::max<std::size_t>(request.df1.size(), 1)) *
                       static_cast<double>(std::max<std::size_t>(request.df2.size(), 1));
  // Anything above the limit becomes limit + 1, which is enough for the caller's comparison and
  // avoids converting a double too large for std::size_t, which is undefined.
  return count > static_cast<double>(limit) ? limit + 1 : static_cast<std::size_t>(count);
}

Request request_of(const OptionTexts& texts) {
  if (!texts.printer.empty()) {
    throw UsageError("--printer: " + quoted_given(texts.printer) +
                     " is not taken with other arguments; it is the page's option (bonferroni --printer DEST "
                     "starts the page), the command line never prints");
  }
  Request request;
  // The request keeps only the addresses of the statistic and method, so the entries they point to
  // must outlive it.
  request.statistic = &statistic_of(texts.statistic);
  request.method = &method_of(texts.method);
  // Checked before the choice below, where --compare would otherwise silently win over --classic.
  if (texts.classic && texts.compare) {
    throw UsageError("--classic and --compare: not taken together; accepted: one of them, --classic for the classic "
                     "values alone or --compare for exact and classic values side by side");
  }
  request.shown = texts.compare ? ShownValues::kCompare : texts.classic ? ShownValues::kClassic : ShownValues::kExact;
  request.form = form_option(texts.format);
  request.digits = digits_option(texts.digits);
  request.threads = threads_of(texts.threads);
  request.tails = tails_of(texts.tails, *request.statistic, request.shown);
  const ListRule alpha_rule{"--alpha", "rates from 1e-100 up to but not including 1, lists such as 0.05,0.01", rate_valid,
                            false, false, false, true};
  const ListRule count_rule{"--comparisons", "whole numbers from 1 to 9e15, lists and ranges such as 2-10,15,20",
                            count_valid, true, false, true};
  request.alphas = list_of(texts.alpha, alpha_rule, {0.05});
  request.comparisons = list_of(texts.comparisons, count_rule, {1});
  read_df(request, texts);
  const bool rows = request.writes_rows();
  // Rows are made and written a piece at a time, while the laid-out forms hold every cell in
  // memory first, so each has its own limit.
  const std::size_t limit = rows ? kMaxRowCells : kMaxCells;
  if (cell_count(request, limit) > limit) {
    throw UsageError("the table over these lists has more than " + std::to_string(limit) +
                     " cells; accepted: shorter lists" +
                     (rows ? "" : ", or up to " + std::to_string(kMaxRowCells) + " cells as --format csv or json"));
  }
  return request;
}

}  // namespace

Parsed parse_table_command_line(const std::vector<std::string>& args) {
  CommandOptions options(Command::kTable);
  CLI::App& app = options.app;
  const OptionTexts& texts = options.texts;
  // When the parser already has an answer, such as the help text, it is returned with no request
  // and nothing further is checked.
  if (auto shown = parse_checked(app, args, options.given)) return {std::nullopt, std::move(*shown)};
  // "adjust" after an option: the command of its own, which comes first.
  if (same_name(texts.statistic, command_word(Command::kAdjust))) {
    throw UsageError("\"adjust\" is a command of its own and comes first; accepted: bonferroni adjust [OPTIONS] "
                     "[P ...]");
  }
  // CLI11 keeps the "--" that ends the options among the extras, and the
  // arguments after it, operands all, behind it.
  std::vector<std::string> extras = app.remaining();
  const auto end_of_options = std::find(extras.begin(), extras.end(), "--");
  // Must be worked out before the erase below, which removes the marker and invalidates the
  // iterator. With "--" in front, a leftover such as "-x" is an operand and is reported as one
  // argument too many, not as an unknown option.
  const bool first_is_operand = end_of_options == extras.begin();
  if (end_of_options != extras.end()) extras.erase(end_of_options);
  if (!extras.empty()) {
    const std::string& first = extras.front();
    if (first.starts_with("-") && !first_is_operand) {
      // A typo of an observed statistic's option (--observd) lands here.
      std::string nearest = nearest_options(app, first);
      // The options for observed statistics are searched only when no table option comes close, so
      // a suggestion that works here is preferred.
      if (nearest.empty()) nearest = nearest_options(CommandOptions(Command::kObserved).app, first);
      throw UsageError(quoted_given(first) + " is not an option" + nearest + "; accepted: " +
                       accepted_options(Command::kTable));
    }
    throw UsageError(quoted_given(first) + " is one argument too many; accepted: one statistic and options");
  }
  // Reached only with no leftovers, so a stray argument is reported before request_of looks at the
  // option values.
  return {request_of(texts), ""};
}

}  // namespace bonferroni::cli
