// The options of the decision commands through CLI11, as the tables' options
// are read: every value arrives as text and is checked here, so each refusal
// says what was given and what is accepted.
#include "decisions/decision_options.hpp"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string>

#include "command/names.hpp"
#include "command/number_list.hpp"
#include "command/option_checks.hpp"
#include "command/option_table.hpp"
#include "command/usage_error.hpp"
#include "command/input_bytes.hpp"

namespace bonferroni::cli {
namespace {

// Builds the list of accepted names that a --method refusal shows, read from the same table
// methods_of searches, so a new entry appears in both. The word for all is placed right after
// Benjamini-Yekutieli and says "every one of these", so its meaning depends on the order of the
// table.
std::string method_names() {
  std::string names;
  for (const adjust::MethodInfo& info : adjust::methods()) {
    if (!names.empty()) names += ", ";
    names += info.name;
    if (info.method == adjust::Method::kBenjaminiHochberg) names += " (or " + std::string(kFdr) + ")";
    if (info.method == adjust::Method::kBenjaminiYekutieli) names += ", " + std::string(kAll) + " (every one of these)";
  }
  return names;
}

// --pi0: the smoother, the bootstrap, or one lambda in [0, 1).
adjust::Pi0Choice pi0_of(const std::string& text) {
  // With no --pi0 the smoother is chosen. read_common calls this for each request, so the empty
  // text has to give a usable choice and not a refusal.
  if (text.empty() || same_name(text, "smoother")) return {adjust::Pi0Method::kSmoother};
  if (same_name(text, "bootstrap")) return {adjust::Pi0Method::kBootstrap};
  constexpr std::string_view kAccepted = "smoother, bootstrap, or a lambda from 0, below 1, such as 0.5";
  double lambda = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), lambda);
  // Comparing `end` with the end of the text refuses trailing characters: "0.5x" parses as 0.5 but
  // stops one character early. The range is written as a negated test because from_chars also
  // reads "nan", for which both comparisons are false. So 0 is accepted, 1 is refused and nan is
  // refused.
  if (error != std::errc() || end != text.data() + text.size() || !(lambda >= 0 && lambda < 1)) {
    refuse_option_value("--pi0", text, std::string(kAccepted));
  }
  return {adjust::Pi0Method::kFixedLambda, lambda};
}

// Turns the comma list into methods in the order they are first named, Bonferroni alone when the
// text is empty. A duplicate is dropped, also when it comes from a group word: the name of
// Benjamini-Hochberg followed by the word for all keeps it first and adds the others after it.
std::vector<adjust::Method> methods_of(const std::string& text) {
  if (text.empty()) return {adjust::Method::kBonferroni};
  std::vector<adjust::Method> chosen;
  auto add = [&chosen](adjust::Method method) {
    if (std::find(chosen.begin(), chosen.end(), method) == chosen.end()) chosen.push_back(method);
  };
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    // On the last piece `comma` is npos, so the count is huge and substr cuts it at the end of the
    // text. For "holm,bh" the pieces are (0, 4) and then everything from 5. After a trailing comma
    // `start` equals the size, which substr still allows, and the name is empty.
    const std::string_view name = std::string_view(text).substr(start, comma - start);
    if (same_name(name, kAll)) {
      for (const adjust::MethodInfo& info : adjust::methods()) {
        // An adaptive method is chosen only when it is named itself. The word for all therefore
        // never triggers the refusal of adaptive methods that read_common makes beside
        // --threshold.
        if (!info.adaptive) add(info.method);
      }
    } else if (same_name(name, kFdr)) {
      add(adjust::Method::kBenjaminiHochberg);
    } else {
      const auto found = std::find_if(adjust::methods().begin(), adjust::methods().end(),
                                      [name](const adjust::MethodInfo& info) { return same_name(name, info.name); });
      // The refusal must not return, since the next line dereferences `found`.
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
  // The list parser accepts several numbers, so "0.05,0.01" gets this far and is refused here by
  // its count. The range itself is the rule's `valid` check, and front() below relies on there
  // being exactly one value.
  if (values.size() != 1) refuse_option_value(rule.option, text, "one value; " + std::string(rule.accepted));
  return values.front();
}

// Sets a scale only when its option was given; otherwise the request keeps its own default. Input
// and output are independent, and ln is accepted for the input only.
void read_scales(DecisionRequest& request, const OptionTexts& texts) {
  using PScale = DecisionRequest::PScale;
  if (!texts.p_scale.empty()) {
    if (same_name(texts.p_scale, "neglog10")) {
      request.p_scale = PScale::kNegLog10;
    } else if (same_name(texts.p_scale, "ln")) {
      request.p_scale = PScale::kLn;
    } else {
      refuse_option_value("--p-scale", texts.p_scale, "neglog10 (-log10 p) or ln (the natural log of p)");
    }
  }
  if (!texts.out_scale.empty()) {
    if (!same_name(texts.out_scale, "neglog10")) refuse_option_value("--out-scale", texts.out_scale, "neglog10");
    request.out_neglog10 = true;
  }
}

// Does not look for a table itself: callers must already know that --column is empty. An option
// that was not given passes silently, so callers can list every column option without testing each
// one.
void refuse_without_table(std::string_view option, const std::string& given) {
  if (!given.empty()) {
    throw UsageError(std::string(option) + ": " + quoted_given(given) +
                     " names a column of a table, and there is none; accepted: " + std::string(option) +
                     " NAME with --column NAME");
  }
}

// Reads what both kinds of command share, and leaves `items` and the statistic to the caller. Each
// text is checked by itself before it is checked against other options, and the first refusal is
// the one the user sees. An empty text means that the option was not given.
void read_common(DecisionRequest& request, const OptionTexts& texts) {
  request.methods = methods_of(texts.method);
  read_scales(request, texts);
  request.pi0 = pi0_of(texts.pi0);
  // This comes after pi0_of, so a malformed value is reported as such even when qvalue is not
  // among the methods. It needs `methods` to be filled already.
  if (!texts.pi0.empty() &&
      std::find(request.methods.begin(), request.methods.end(), adjust::Method::kQValue) == request.methods.end()) {
    throw UsageError("--pi0: " + quoted_given(texts.pi0) +
                     " is qvalue's estimate, and --method has no qvalue; accepted: --pi0 HOW with --method qvalue");
  }
  if (!texts.alpha.empty()) {
    request.alpha = one_value(texts.alpha, {"--alpha", "a rate from 1e-100, below 1, such as 0.05", rate_valid,
                                            false, false});
  }
  if (!texts.n.empty()) {
    // The ceiling of 9e15 stays below 2^53, about 9.007e15, up to which a double holds each whole
    // number exactly, so the cast to size_t does not change the count.
    request.tests = static_cast<std::size_t>(
        one_value(texts.n, {"--n", "a whole number of tests from 1 to 9e15, at least the count of p-values", count_valid,
                            false, false, true}));
  }
  request.form = form_option(texts.format);
  if (!texts.digits.empty()) request.digits = digits_option(texts.digits);
  request.sort = texts.sort;
  request.rejected_only = texts.rejected;
  request.has_header = !texts.no_header;
  if (texts.no_header && texts.column.empty()) {
    throw UsageError("--no-header says a table has no header, and there is no table; accepted: --no-header with "
                     "--column NUMBER");
  }
  if (!texts.threshold.empty()) {
    request.threshold = one_value(texts.threshold, {"--threshold", "a p-value from 1e-100, below 1, such as 1e-6", rate_valid,
                                                    false, false});
    // Refuses one option beside --threshold, or does nothing when it was not given. --by,
    // --n-column, --label and --separator need no call here: --column is refused first, so the
    // checks for a missing table further down catch them.
    const auto refuse_beside = [&](std::string_view option, bool given) {
      if (given) {
        throw UsageError("--threshold: " + quoted_given(texts.threshold) + " streams plain p-values, and " +
                         std::string(option) + " is given; accepted: --threshold T with --n N, --method, --alpha, "
                         "--format and --input");
      }
    };
    refuse_beside("--column", !texts.column.empty());
    refuse_beside("--sort", texts.sort);
    refuse_beside("--rejected", texts.rejected);
    refuse_beside("--p-scale", !texts.p_scale.empty());
    refuse_beside("--out-scale", !texts.out_scale.empty());
    // The form has two spellings, and both are tested on the text as given.
    refuse_beside("--format markdown", same_name(texts.format, "markdown") || same_name(texts.format, "md"));
    // Looks at the methods after the list has been expanded, so the refusal can name the method
    // itself whatever spelling chose it.
    for (const adjust::Method method : request.methods) {
      if (adjust::info(method).adaptive) refuse_beside("--method " + std::string(adjust::info(method).name), true);
    }
  }
  request.input = texts.input;
  if (!texts.max_line.empty()) {
    // An empty result means the text is no size. The units are powers of 1024, so 64M is 64 * 1024
    // * 1024 = 67108864 bytes.
    const std::optional<std::size_t> size = read_size(texts.max_line);
    if (!size) {
      refuse_option_value("--max-line", texts.max_line,
                          "a size such as 64M or 1G: a whole number of bytes, or of K, M, G or T (powers of 1024)");
    }
    request.max_line = *size;
  }
  request.column = texts.column;
  request.label = texts.label;
  // The loop condition only skips an empty option; the loop ends at the break after the last
  // piece. For "a,b" it takes "a" from 0, then "b" from 2 to the end.
  for (std::size_t start = 0; !texts.by.empty();) {
    const std::size_t comma = texts.by.find(',', start);
    request.by.push_back(texts.by.substr(start, comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  request.n_column = texts.n_column;
  for (std::size_t start = 0; !texts.missing.empty();) {
    const std::size_t comma = texts.missing.find(',', start);
    const std::string token = texts.missing.substr(start, comma - start);
    // An empty token is refused, so neither ".,,NA" nor a trailing comma gets through.
    if (token.empty()) refuse_option_value("--missing", texts.missing, "tokens with commas between them, such as .,-,N/A");
    request.missing.push_back(token);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (!texts.separator.empty()) {
    const std::string& given = texts.separator;
    // A tab can be given as the character itself or as the word, because a literal tab is awkward
    // to type in a shell.
    if (given == "," || given == ";") {
      request.separator = given.front();
    } else if (given == "\t" || same_name(given, "tab")) {
      request.separator = '\t';
    } else {
      refuse_option_value("--separator", given, ", ; or tab");
    }
  }
  // Without --column the input is plain p-values or observations, so each option that describes a
  // table is refused instead of being ignored. `column` has to be set before this point.
  if (request.column.empty()) {
    if (!texts.separator.empty()) {
      throw UsageError("--separator: " + quoted_given(texts.separator) +
                       " separates a table's fields, and there is no table; accepted: --separator CHAR with --column "
                       "NAME");
    }
    refuse_without_table("--by", texts.by);
    refuse_without_table("--n-column", texts.n_column);
    refuse_without_table("--label", request.label);
  }
  // Together with the next check this keeps --n and --n-column apart: --n-column needs --by, and
  // --n refuses it. So at most one source gives the count of tests.
  if (!texts.n_column.empty() && texts.by.empty()) {
    throw UsageError("--n-column: " + quoted_given(texts.n_column) +
                     " gives each family's count, and there are no families; accepted: --n-column NAME with --by LIST");
  }
  if (!texts.n.empty() && !texts.by.empty()) {
    throw UsageError("--n: " + quoted_given(texts.n) +
                     " is one count for every family; accepted: --n-column NAME for each family's count with --by");
  }
}


// The counterpart of refuse_without_table for options that do not fit the statistic. `instead`
// completes the "accepted:" part of the message, and an option that was not given passes.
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
  // Exactly one source is allowed: both given is refused here, and neither is refused next.
  if (!value.empty() && !column.empty()) {
    throw UsageError(std::string(option) + ": " + quoted_given(value) + " is given beside " +
                     std::string(column_option) + "; accepted: one of them");
  }
  if (value.empty() && column.empty()) {
    throw UsageError(std::string(option) + ": missing; " + std::string(statistic) + " needs its degrees of freedom: " +
                     std::string(option) + " N, or " + std::string(column_option) + " NAME with a table");
  }
  // The df comes from a column, so there is no single value yet. The 0 lies outside the accepted
  // range, which starts at 0.001, and the caller stores the column's name beside it.
  if (value.empty()) return 0;
  const std::string accepted = infinity ? "a number from 0.001 to 1e10, or inf" : "a number from 0.001 to 1e10";
  return one_value(value, {option, accepted, df_valid, false, infinity});
}

// Needs `request.statistic` to be set and not null, and read_common to have run. First it settles
// where the observations come from, then the tails, then the degrees of freedom that the
// statistic's kind calls for.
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
  // --observed and --column exclude each other by now, so --input can only stand with a table.
  if (!texts.observed.empty() && !texts.input.empty()) {
    throw UsageError("--input: " + quoted_given(texts.input) +
                     " is given beside --observed; accepted: --input FILE with --column NAME");
  }
  // The whole text becomes a single item; the list is not split here, and "-" for standard input
  // is passed on the same way.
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
    // The text is compared exactly, so "2.0" is refused, and the next line has only "1" and "2" to
    // tell apart.
    if (texts.tails != "1" && texts.tails != "2") refuse_option_value("--tails", texts.tails, "1 or 2");
    request.tails = texts.tails == "1" ? 1 : 2;
  } else {
    // Without --tails the p-value is two-tailed where the statistic allows it, and of the upper
    // tail otherwise.
    request.tails = statistic.two_tailed ? 2 : 1;
  }
  // Each case first refuses the df options of the other kinds, naming the ones that fit, and then
  // reads its own. That order gives a user of the wrong option the right name, not a message that
  // the df is missing.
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
      // The value and the column's name are both stored. df_of has made sure that only one was
      // given, so a non-empty name tells that the value is just the placeholder 0.
      request.df.df = df_of(texts.df, texts.df_column, "--df", "--df-column", name, statistic.infinite_df);
      request.df_column = texts.df_column;
      break;
    case DfKind::kTwo:
      refuse_not_taken("--df", texts.df, name, "--df1 (numerator) and --df2 (denominator)");
      refuse_not_taken("--df-column", texts.df_column, name, "--df1-column and --df2-column");
      // An infinite df is never accepted for the numerator; for the denominator the statistic
      // decides.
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
  // The statistic can be missing or misspelled here, because extras are examined before it is
  // checked. The name then stays empty instead of a null pointer being read.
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

// Returns either text to show with no request, or a complete request with empty text; refusals
// leave as exceptions. Leftover arguments are sorted into operands and unknown options first, then
// read_common fills the shared part, and only then come the rules of one command.
ParsedDecision parse_decision_command_line(Command command, const std::vector<std::string>& args) {
  const bool adjusting = command == Command::kAdjust;
  CommandOptions options(command);
  // `app` and `texts` refer into `options`, which must outlive both.
  CLI::App& app = options.app;
  const OptionTexts& texts = options.texts;
  if (auto shown = parse_checked(app, args, options.given)) return {std::nullopt, std::move(*shown)};
  std::vector<std::string> extras = app.remaining();
  const auto end_of_options = std::find(extras.begin(), extras.end(), "--");
  // The position is taken before "--" is erased, since erasing invalidates the iterator.
  // Afterwards the first argument behind it moves into that index: for "0.01", "--", "-x" the
  // position is 1, and "-x" ends up at 1 as an operand. Without "--" the position equals the
  // count, so no argument is exempt.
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
      // An option some other command takes gets a message that names that command; only an unknown
      // one falls through to the suggestion of similar options.
      if (const unsigned takers = commands_taking(extra); takers != 0) refuse_other_commands(extra, takers, command, options);
      throw UsageError(quoted_given(extra) + " is not an option" + nearest_options(app, extra) +
                       "; accepted: the options bonferroni " + (adjusting ? "adjust " : "t --observed - ") +
                       "--help lists");
    }
    // The observed commands take their data from --observed or --column, so `items` is still empty
    // when read_observed fills it.
    if (!adjusting) throw UsageError(quoted_given(extra) + " is one argument too many; accepted: one statistic and options");
    request.items.push_back(extra);
  }
  read_common(request, texts);
  if (adjusting) {
    if (!request.items.empty() && !request.input.empty()) {
      throw UsageError("--input: " + quoted_given(request.input) +
                       " is given beside p-values as operands; accepted: one of them");
    }
    // Operands beside --column pass only when the request reads standard input, where the table
    // then comes from.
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
  // This check has to come before read_observed, which dereferences the statistic.
  if (request.statistic == nullptr) refuse_option_value("statistic", texts.statistic, "z, t, f, r, chi2 (or chisq)");
  read_observed(request, texts);
  return {request, ""};
}

}  // namespace bonferroni::cli
