// Every option of every command, defined once: the one table from which each
// command's parser, its --help, its "accepted:" list, the did-you-mean, the
// completion scripts and (through --help) the man page's option list are made.
// A command is chosen by its first word (cli/command_line.cpp); a statistic's
// line is a table of critical values, or its observations' decisions when it
// names them.
#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "command/option_checks.hpp"

namespace bonferroni::cli {

// The commands the table serves, each a bit of a row's `commands`.
enum class Command : std::uint8_t {
  kTable = 1,     // bonferroni STATISTIC ...: critical values
  kObserved = 2,  // bonferroni STATISTIC --observed ...: the decisions on observations
  kAdjust = 4,    // bonferroni adjust ...: the decisions on p-values
  kPower = 8,     // bonferroni power STATISTIC ...: power, sample size or effect at the corrected level
  kTukey = 16,    // bonferroni tukey ...: the studentized range, all pairs of K means
  kDunnett = 32,  // bonferroni dunnett ...: K - 1 treatments against a control
  kPairwise = 64, // bonferroni pairwise ...: the families' values side by side on the t scale
};
constexpr unsigned bit(Command command) { return static_cast<unsigned>(command); }

// The texts as the options took them, for every command; empty when not given.
struct OptionTexts {
  std::string statistic, observed, alpha, comparisons, df, df1, df2, df_column, df1_column, df2_column, tails,
      method, format, digits, threads, printer, n, input, max_line, column, label, d, design, ratio, groups, f, f2,
      w, rho, power, goal, pi0, p_scale, out_scale, by, n_column, separator, missing, threshold, sizes, estimate, se,
      t_values;
  bool classic = false;
  bool control = false;
  bool compare = false;
  bool sort = false;
  bool rejected = false;
  bool no_header = false;
  bool adjusted = false;
};

struct OptionRow {
  const char* names;                // as CLI11 takes them: "-a,--alpha", or "statistic" (the operand)
  std::string OptionTexts::*text;   // null for a flag
  bool OptionTexts::*flag;          // null for an option with a value
  unsigned commands;                // the bits of the commands that take it, with this help
  const char* type;                 // the value's name in --help ("LIST"), null for a flag
  const char* help;
  bool alone = false;               // taken only alone (the page's --printer): not among the accepted
  // The words its value is one of, which the completion scripts offer (for
  // LIST, as the items of a comma list); null for a value to type. Made from
  // the list the parser checks (kFormNames, rate_methods()), so both read one.
  std::vector<std::string> (*words)() = nullptr;
};

// The command's word on the line: "adjust", or empty for a statistic's.
std::string_view command_word(Command command);

// The commands chosen by a first word of their own, in the table's order.
std::vector<Command> first_word_commands();

// What the command's operands are ("p-value"), for the completion scripts;
// empty for a command that takes none beside its rows' (the statistic).
std::string_view operands_name(Command command);

// The words of the value of `command`'s option `name` ("--format", or
// "statistic" for the operand): those of its row; empty for a value to type.
std::vector<std::string> value_words(Command command, std::string_view name);

// One command's parser, from its rows in the table's order.
struct CommandOptions {
  explicit CommandOptions(Command command);
  OptionTexts texts;
  GivenOptions given;  // each option with a value, and its text
  CLI::App app;
};

// "--alpha, --comparisons, ..., --help, --version": a command's options as a
// refusal lists them.
std::string accepted_options(Command command);

// The bits of the commands that take `given`, an option as the user wrote it
// ("-m", "--sort", "--n=3"); 0 for one no command takes.
unsigned commands_taking(std::string_view given);

// The long name of the first option of `options` given that only `command`
// of the statistic's commands takes ("--sort" for observations); empty when none is.
std::string first_given_only_of(const CommandOptions& options, Command command);

// "a table (bonferroni t)", "bonferroni adjust and observations (bonferroni t
// --observed)": the commands of `commands`, with the statistic's name where
// one is known.
std::string commands_text(unsigned commands, std::string_view statistic);

// Refuses `given`, an option that `app` (the parser of the first-word
// `command`) does not take: it names the commands that take it, or the
// nearest of the command's own. Throws UsageError.
[[noreturn]] void refuse_option_not_taken(const CLI::App& app, const std::string& given, Command command);

// Whether a statistic's line asks for the decisions on its observations:
// whether it gives an option that observations take and a table does not
// (--observed, --column, --sort, ...).
bool asks_for_observations(const std::vector<std::string>& args);

// The words of the power command's --design and --goal, in the order of
// their meanings there (two-sample, one-sample, paired; marginal,
// disjunctive, conjunctive): its parser and the completion read these.
inline constexpr std::string_view kDesignWords[] = {"two-sample", "one-sample", "paired"};
inline constexpr std::string_view kGoalWords[] = {"marginal", "disjunctive", "conjunctive"};

// The words --method of a decision takes beside the methods' own names.
inline constexpr std::string_view kFdr = "fdr";  // bh
inline constexpr std::string_view kAll = "all";  // every method

}  // namespace bonferroni::cli
