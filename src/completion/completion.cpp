/*
 * Writes the completion scripts for bash, zsh and fish from the options that the command line
 * parsers themselves hold. The overload that takes only a shell's name asks a parser per command
 * for its options and words, gathers them in CompletedCommands and passes them to the other, which
 * picks the shell's generator from a table. Each generator tells three situations apart: a line
 * that starts with a command's first word, a line made a decision by an option only decisions
 * have, and a plain table line. The small helpers on option lists decide which names belong to
 * which situation.
 */
#include "completion/completion.hpp"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "command/option_table.hpp"
#include "command/usage_error.hpp"

namespace bonferroni::cli {
namespace {

using Options = CompletedOptions;

// The kind of value is read off the placeholder its help shows, so renaming DEST or FILE in the
// option table changes what is completed.
bool takes_path(const CompletedOption& option) { return option.value_name == "DEST" || option.value_name == "FILE"; }
// The values in a comma list: the last item is completed.
bool takes_list(const CompletedOption& option) { return option.value_name == "LIST" && !option.values.empty(); }

// Options are compared by their first name alone, so an option must have a name and keep the same
// one in front in every list.
bool has_option(const Options& options, const std::string& name) {
  return std::any_of(options.begin(), options.end(),
                     [&name](const CompletedOption& option) { return option.names.front() == name; });
}

// `first`'s options, then those of `second` it has not.
Options merged(Options first, const Options& second) {
  // For an option in both lists the entry of `first` stays, with its description and values, and
  // the additions follow in the order of `second`.
  for (const CompletedOption& option : second) {
    if (!has_option(first, option.names.front())) first.push_back(option);
  }
  return first;
}

// The separator goes in once there is text before it: {"--a", "-b"} with "|" gives "--a|-b", and
// an empty list gives an empty string.
std::string joined(const std::vector<std::string>& words, std::string_view between = " ") {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : std::string(between)) + word;
  return text;
}

// Every spelling counts, long and short, since either may stand on the line.
std::vector<std::string> names_of(const Options& options, bool value_takers_only = false) {
  std::vector<std::string> names;
  for (const CompletedOption& option : options) {
    if (!value_takers_only || option.takes_value()) names.insert(names.end(), option.names.begin(), option.names.end());
  }
  return names;
}

// The names of the options only a statistic's decisions have.
std::vector<std::string> decision_only(const CompletedCommands& commands) {
  // The scripts take one of these names on the line as the sign of a decision, so an option that
  // the tables have too must not be among them.
  std::vector<std::string> names;
  for (const CompletedOption& option : commands.observed) {
    if (!has_option(commands.tables, option.names.front())) {
      names.insert(names.end(), option.names.begin(), option.names.end());
    }
  }
  return names;
}

// The names of the options that take a value, whichever command has them.
std::vector<std::string> value_taking_names(const CompletedCommands& commands) {
  // The bash loop uses this list to step over values, so that a value is not taken for a
  // statistic. Commands share options, hence the search for a name before it is added.
  std::vector<std::string> names;
  auto add = [&names](const Options& options) {
    for (const std::string& name : names_of(options, true)) {
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
  };
  add(commands.tables);
  add(commands.observed);
  for (const FirstWordCommand& command : commands.commands) add(command.options);
  return names;
}

std::vector<std::string> first_words(const CompletedCommands& commands) {
  std::vector<std::string> words;
  for (const FirstWordCommand& command : commands.commands) words.push_back(command.word);
  return words;
}

// Inside single quotes.
std::string single_quoted(std::string_view text) {
  std::string quoted;
  // A quote cannot stand inside single quotes, so each one closes the string, adds an escaped
  // quote and opens it again: don't becomes don'\''t. The caller writes the outer quotes.
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted;
}

// The arms of bash's `case $prev`: what follows each option that takes a value.
std::string bash_value_cases(const Options& options) {
  // Options whose value cannot be suggested are gathered here and share one arm at the end. That
  // arm only returns, which keeps option names and statistics from being offered where a value is
  // due.
  std::vector<std::string> typed_names;
  std::string cases;
  for (const CompletedOption& option : options) {
    if (!option.takes_value()) continue;
    // The opening shared by the arms that complete from words: the option's names as a pattern,
    // then the start of a compgen call that each branch finishes.
    const std::string arm = "    " + joined(option.names, "|") + ")\n      mapfile -t COMPREPLY < <(compgen ";
    if (takes_path(option)) {
      // --printer's DEST is a device, lp:QUEUE or file:PATH, never a plain file.
      const std::string helper = option.value_name == "DEST" ? "_bonferroni_printer \"$before_colon\" \"$cur\""
                                                             : "_bonferroni_files \"$cur\"";
      cases += "    " + joined(option.names, "|") + ")\n      " + helper + "\n      return ;;\n";
    } else if (takes_list(option)) {
      // Only the part after the last comma is matched, and the part before it is put back by -P.
      // With "holm,ho" typed, "ho" is matched and "holm," is the prefix.
      cases += arm + "-P \"${cur%\"${cur##*,}\"}\" -W '" + joined(option.values) + "' -- \"${cur##*,}\")\n" +
               "      return ;;\n";
    } else if (!option.values.empty()) {
      cases += arm + "-W '" + joined(option.values) + "' -- \"$cur\")\n      return ;;\n";
    } else {
      typed_names.insert(typed_names.end(), option.names.begin(), option.names.end());
    }
  }
  if (!typed_names.empty()) cases += "    " + joined(typed_names, "|") + ")\n      return ;;\n";
  return cases;
}

std::string bash_script(const CompletedCommands& commands) {
  // What an option's name may be once a statistic or a decision is on the line: the tables'
  // options first, then those only decisions have.
  const Options after_statistic = merged(commands.tables, commands.observed);
  // What each word of the line does in the loop over it: a command's first
  // word sets the command, the next operand of a command that takes a
  // statistic its statistic; after an option, each command completes the
  // values of its own options.
  std::string operand_arms, statistic_arms, value_arms, names_arms, statistic_words, statistic_local;
  for (const FirstWordCommand& command : commands.commands) {
    // A command's first word counts only at position 1; further on the same word falls to the arm
    // for a statistic.
    operand_arms += "        elif ((i == 1)) && [[ $word == " + command.word + " ]]; then\n"
                    "          command=" + command.word + "\n";
    // The first command opens the chain with "if" and the later ones add "elif". The chain stays
    // open, for the script below goes on with the decision and table cases and closes it with
    // "fi".
    value_arms += "  " + std::string(value_arms.empty() ? "if" : "elif") + " [[ $command == " + command.word +
                  " ]]; then\n    case $prev in\n" + bash_value_cases(command.options) + "    esac\n";
    // Chained in the same way, for the names offered when the word begins with a dash.
    names_arms += "    " + std::string(names_arms.empty() ? "if" : "elif") + " [[ $command == " + command.word +
                  " ]]; then\n      names='" + joined(names_of(command.options)) + "'\n";
    if (!command.statistics.empty()) {
      // Shared by the loop and by the completion of the second word: an operand is the statistic
      // only while none has been seen, so a later one does not replace it.
      const std::string condition = "$command == " + command.word + " && -z $statistic";
      // Assigned, not appended: one declaration is enough, and without such a command the script
      // has none.
      statistic_local = "  local statistic=''  # the statistic of a command that takes one as its second word\n";
      statistic_arms += "        if [[ " + condition + " ]]; then\n          statistic=$word\n        el";
      statistic_words += "  # " + command.word + "'s second word: its statistic.\n"
                         "  if [[ " + condition + " ]]; then\n"
                         "    mapfile -t COMPREPLY < <(compgen -W '" + joined(command.statistics) + "' -- \"$cur\")\n"
                         "    return\n"
                         "  fi\n";
    }
  }
  const std::string words = joined(first_words(commands), ", ");
  // The helpers for paths and printers come first, then _bonferroni itself. It finds the option
  // before the cursor, stepping back over "=" and ":". For "--printer file:/tmp/x" before_colon is
  // "file", cur is "/tmp/x" and prev is "--printer". The loop then works out command and decision
  // from the words before the cursor. The order of the rest matters: the arms for values come
  // first and return, then names after a dash, then a statistic as second word, and the command
  // words last, so that a value is never completed as an operand.
  return "# bash completion for bonferroni: bonferroni --completion bash\n"
         "# The word as the command will get it: a leading quote and the backslashes\n"
         "# typed before blanks taken off, so that a name with blanks finds its file.\n"
         "_bonferroni_unquoted() {\n"
         "  local word=$1 plain='' i\n"
         "  case $word in\n"
         "    \\'*) printf '%s' \"${word#\\'}\"; return ;;\n"
         "    \\\"*) word=${word#\\\"} ;;\n"
         "  esac\n"
         "  for ((i = 0; i < ${#word}; i++)); do\n"
         "    [[ ${word:i:1} == \\\\ ]] && ((i++))\n"
         "    plain+=${word:i:1}\n"
         "  done\n"
         "  printf '%s' \"$plain\"\n"
         "}\n"
         "# Paths that complete as file names: bash quotes what it puts on the line,\n"
         "# folders end in / and take no blank after them.\n"
         "_bonferroni_paths() {  # PREFIX PATH [TEST]: the paths with TEST, or any, and folders\n"
         "  local word\n"
         "  compopt -o filenames 2>/dev/null\n"
         "  while IFS= read -r word; do\n"
         "    if [[ -d $word ]]; then\n"
         "      COMPREPLY+=(\"$1${word%/}/\")\n"
         "    elif [[ -z ${3-} ]] || test \"$3\" \"$word\"; then\n"
         "      COMPREPLY+=(\"$1$word\")\n"
         "    fi\n"
         "  done < <(compgen -f -- \"$2\")\n"
         "  if ((${#COMPREPLY[@]} == 1)) && [[ ${COMPREPLY[0]} == */ ]]; then compopt -o nospace 2>/dev/null; fi\n"
         "}\n"
         "_bonferroni_files() {\n"
         "  _bonferroni_paths '' \"$(_bonferroni_unquoted \"$1\")\"\n"
         "}\n"
         "# --printer takes a device by its absolute path (one that exists is a\n"
         "# character device), lp:QUEUE or file:PATH. With \":\" among the word breaks,\n"
         "# as bash has it, the part before the colon comes apart (BEFORE_COLON).\n"
         "_bonferroni_printer() {  # BEFORE_COLON WORD\n"
         "  local kind=$1 rest prefix=''\n"
         "  rest=$(_bonferroni_unquoted \"$2\")\n"
         "  if [[ -z $kind && $rest == *:* ]]; then\n"
         "    kind=${rest%%:*} prefix=${rest%%:*}: rest=${rest#*:}\n"
         "  fi\n"
         "  case $kind in\n"
         "    file) _bonferroni_paths \"$prefix\" \"$rest\" ;;\n"
         "    lp) mapfile -t COMPREPLY < <(compgen -P \"$prefix\" -W \"$(lpstat -e 2>/dev/null)\" -- \"$rest\") ;;\n"
         "    '')\n"
         "      if [[ $rest == /* ]]; then\n"
         "        _bonferroni_paths '' \"$rest\" -c\n"
         "      else\n"
         "        compopt -o nospace 2>/dev/null\n"
         "        mapfile -t COMPREPLY < <(compgen -W '/dev/ lp: file:' -- \"$rest\")\n"
         "      fi ;;\n"
         "  esac\n"
         "}\n"
         "_bonferroni() {\n"
         "  local cur=${COMP_WORDS[COMP_CWORD]} prev='' word command='' decision='' names i\n"
         "  local p=$((COMP_CWORD - 1)) before_colon=''\n" +
         statistic_local +
         "  # --option=value reaches here as three words, the option, \"=\" and the value,\n"
         "  # and a value with a colon (file:PATH) as the part before it, \":\" and the rest.\n"
         "  if [[ $cur == : ]] && ((p > 0)); then\n"
         "    before_colon=${COMP_WORDS[p]} cur=\n"
         "    ((p--))\n"
         "  elif ((p > 1)) && [[ ${COMP_WORDS[p]} == : ]]; then\n"
         "    before_colon=${COMP_WORDS[p - 1]}\n"
         "    ((p -= 2))\n"
         "  fi\n"
         "  if [[ $cur == = ]]; then\n"
         "    cur=\n"
         "  elif ((p > 0)) && [[ ${COMP_WORDS[p]} == = ]]; then\n"
         "    ((p--))\n"
         "  fi\n"
         "  ((p >= 0)) && prev=${COMP_WORDS[p]}\n"
         "  COMPREPLY=()\n"
         "  # The command so far: " + words + " (the first word) or a statistic, and\n"
         "  # whether an option only decisions have makes it a decision.\n"
         "  for ((i = 1; i < COMP_CWORD; i++)); do\n"
         "    word=${COMP_WORDS[i]}\n"
         "    case $word in\n"
         "      " + joined(decision_only(commands), "|") + ") decision=1 ;;\n"
         "    esac\n"
         "    case $word in\n"
         "      " + joined(value_taking_names(commands), "|") + ")\n"
         "        ((i++))\n"
         "        [[ ${COMP_WORDS[i]} == = ]] && ((i++)) ;;\n"
         "      :) ((i++)) ;;\n"
         "      -* | =) ;;\n"
         "      *)\n" +
         (statistic_arms.empty() ? "        " : statistic_arms) + "if [[ -n $command ]]; then\n"
         "          :\n" +
         operand_arms +
         "        else\n"
         "          command=statistic\n"
         "        fi ;;\n"
         "    esac\n"
         "  done\n" +
         value_arms + (value_arms.empty() ? "  if" : "  elif") + " [[ -n $decision ]]; then\n"
         "    case $prev in\n" +
         bash_value_cases(commands.observed) +
         "    esac\n"
         "  else\n"
         "    case $prev in\n" +
         bash_value_cases(commands.tables) +
         "    esac\n"
         "  fi\n"
         "  if [[ $cur == -* ]]; then\n" +
         names_arms + (names_arms.empty() ? "    if" : "    elif") + " [[ -n $command$decision ]]; then\n"
         "      names='" + joined(names_of(after_statistic)) + "'\n"
         "    else\n"
         "      names='" + joined(names_of(commands.tables)) + "'\n"
         "    fi\n"
         "    mapfile -t COMPREPLY < <(compgen -W \"$names\" -- \"$cur\")\n"
         "    return\n"
         "  fi\n" +
         statistic_words +
         "  # One command word: none once it is given; " + words + " only as the first.\n"
         "  [[ -n $command ]] && return\n"
         "  names='" + joined(commands.statistics) + "'\n"
         "  ((COMP_CWORD == 1)) && names+=' " + joined(first_words(commands)) + "'\n"
         "  mapfile -t COMPREPLY < <(compgen -W \"$names\" -- \"$cur\")\n"
         "}\n"
         "complete -F _bonferroni bonferroni\n";
}

// A description inside zsh's brackets, inside single quotes.
std::string zsh_description(std::string_view text) {
  // Brackets end a description in zsh's option specs, so they and the backslash are escaped. This
  // has to come before the quoting, whose own backslashes would otherwise be doubled.
  std::string escaped;
  for (const char c : text) {
    if (c == '[' || c == ']' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return single_quoted(escaped);
}

// One spec per option, each on a line that ends in a backslash, so the caller must put another
// argument of _arguments after the last.
std::string zsh_arguments(const Options& options) {
  std::string arguments;
  for (const CompletedOption& option : options) {
    std::vector<std::string> forms;
    for (const std::string& name : option.names) {
      // In a spec "=" lets the value follow an equals sign or stand as the next word, and "+" lets
      // it follow a short name directly or as the next word.
      const bool is_long = name.starts_with("--");
      forms.push_back(name + (option.takes_value() ? (is_long ? "=" : "+") : ""));
    }
    // With several names the list in parentheses stops zsh from offering the others once one is
    // given, and the braces expand to one spec per name. For --a and -b with a value: '(--a
    // -b)'{--a=,-b+}.
    std::string argument = forms.size() == 1 ? forms.front()
                                             : "'(" + joined(option.names) + ")'{" + joined(forms, ",") + "}";
    argument += "'[" + zsh_description(option.description) + "]";
    if (option.takes_value()) {
      const std::string words = joined(option.values);
      // Files for a path, a comma list through _sequence, or a choice of the words. The single
      // blank stands for a value that is required but has nothing to offer.
      const std::string action = takes_path(option)  ? "_files"
                                 : takes_list(option)    ? "_sequence compadd - " + words
                                 : option.values.empty() ? " "
                                                         : "(" + words + ")";
      argument += ":" + option.value_name + ":" + action;
    }
    arguments += "    " + argument + "' \\\n";
  }
  return arguments;
}

std::string zsh_script(const CompletedCommands& commands) {
  std::string arms;
  for (const FirstWordCommand& command : commands.commands) {
    // zsh counts words from 1 with the program's name first, so words[2] is the command's word. As
    // position 1 it is then offered alone.
    arms += std::string(arms.empty() ? "if" : "elif") + " [[ ${words[2]} == " + command.word + " ]]; then\n"
            "  _arguments -s \\\n" +
            zsh_arguments(command.options) + "    '1:command:(" + command.word + ")'" +
            (command.statistics.empty() ? "" : " '2:statistic:(" + joined(command.statistics) + ")'") +
            (command.operands.empty() ? "" : " '*:" + command.operands + ": '") + "\n";
  }
  // After the commands' arms comes the test for a decision. The (I) subscript gives the index of a
  // matching word, or 0 when there is none, and the pattern takes an option bare or with "=value".
  // The last branch offers the tables' options together with those of decisions, since choosing
  // one of the latter is what turns the line into a decision.
  return "#compdef bonferroni\n"
         "# zsh completion for bonferroni: bonferroni --completion zsh\n" +
         arms + (arms.empty() ? "if" : "elif") + " (( ${words[(I)(" + joined(decision_only(commands), "|") +
         ")(|=*)]} )); then\n"
         "  _arguments -s \\\n" +
         zsh_arguments(commands.observed) +
         "    '1:statistic:(" + joined(commands.statistics) + ")'\n"
         "else\n"
         "  _arguments -s \\\n" +
         zsh_arguments(merged(commands.tables, commands.observed)) +
         "    '1:operand:(" + joined(commands.statistics) + " " + joined(first_words(commands)) + ")'\n"
         "fi\n";
}

// One complete line per option, offered while `condition` holds. The condition is put between
// single quotes as it is, so it must not contain one.
std::string fish_lines(const Options& options, const std::string& condition) {
  std::string lines;
  for (const CompletedOption& option : options) {
    std::string line = "complete -c bonferroni -n '" + condition + "'";
    for (const std::string& name : option.names) {
      // fish wants the names without their dashes: "--digits" becomes "-l digits" and "-q" becomes
      // "-s q".
      line += name.starts_with("--") ? " -l " + name.substr(2) : " -s " + name.substr(1);
    }
    if (takes_path(option)) {
      // -F brings file names back for this option, because the script turns them off for the whole
      // program with -f.
      line += " -r -F";
    } else if (option.takes_value()) {
      // -x means that a value is required and files are not offered, which suits free values as
      // well as listed ones.
      line += " -x";
      if (takes_list(option)) {
        // __fish_complete_list takes the separator and a command that prints the choices, one per
        // line. That command is in double quotes because the argument around it is already in
        // single quotes.
        line += " -a '(__fish_complete_list , \"printf %s\\n " + joined(option.values) + "\")'";
      } else if (!option.values.empty()) {
        line += " -a '" + joined(option.values) + "'";
      }
    }
    lines += line + " -d '" + single_quoted(option.description) + "'\n";
  }
  return lines;
}

std::string fish_script(const CompletedCommands& commands) {
  // __fish_contains_opt takes long names without dashes. Short names are left out, as it would
  // want them in another form.
  std::vector<std::string> decision_long;
  for (const std::string& name : decision_only(commands)) {
    if (name.starts_with("--")) decision_long.push_back(name.substr(2));
  }
  const std::string statistics = joined(commands.statistics);
  const std::string words = joined(first_words(commands));
  const std::string commanded = "__fish_seen_subcommand_from " + words;
  const std::string decision = "__fish_contains_opt " + joined(decision_long);
  // An option that tables and decisions both have may be described differently in each, so the
  // entry of decisions is kept apart and shown only once the line is a decision.
  Options shared, observed_only;
  for (const CompletedOption& option : commands.observed) {
    (has_option(commands.tables, option.names.front()) ? shared : observed_only).push_back(option);
  }
  // The conditions let one entry of a shared option apply at a time: the tables' before a decision
  // option is seen, the decisions' after it. fish takes "; or" and "; and" from left to right, so
  // the last condition reads as (decision or statistic) and not a command. Options only decisions
  // have are thus offered after a statistic too.
  std::string script = "# fish completion for bonferroni: bonferroni --completion fish\n"
                       "complete -c bonferroni -f\n"
                       "complete -c bonferroni -n 'not __fish_seen_subcommand_from " + statistics + " " + words +
                       "' -a '" + statistics + " " + words + "'\n" +
                       fish_lines(commands.tables, "not " + commanded + "; and not " + decision) +
                       fish_lines(shared, "not " + commanded + "; and " + decision) +
                       fish_lines(observed_only, decision + "; or __fish_seen_subcommand_from " + statistics +
                                                     "; and not " + commanded);
  for (const FirstWordCommand& command : commands.commands) {
    const std::string seen = "__fish_seen_subcommand_from " + command.word;
    // The statistics are offered until one of them is on the line, so the second word is completed
    // once.
    if (!command.statistics.empty()) {
      const std::string words_of_statistic = joined(command.statistics);
      script += "complete -c bonferroni -n '" + seen + "; and not __fish_seen_subcommand_from " +
                words_of_statistic + "' -a '" + words_of_statistic + "'\n";
    }
    script += fish_lines(command.options, seen);
  }
  return script;
}

struct Shell {
  std::string_view name;
  std::string (*script)(const CompletedCommands& commands);
};
// A new shell needs a row here and its name in the message of the UsageError below, which lists
// the shells by hand.
constexpr Shell kShells[] = {{"bash", bash_script}, {"zsh", zsh_script}, {"fish", fish_script}};

}  // namespace

// The name must match a row exactly, in lower case; anything else, the empty name included, throws
// a UsageError.
std::string completion_script(const CompletedCommands& commands, std::string_view shell) {
  for (const Shell& row : kShells) {
    if (row.name == shell) return row.script(commands);
  }
  throw UsageError("--completion: " + quoted_given(shell) + " is not taken; accepted: bash, zsh, fish");
}

namespace {

// A command's options as its parser has them, in its --help's order, and the
// words of its operand (the statistic), when it takes one.
struct CommandWords {
  Options options;
  std::vector<std::string> statistics;
};

// Builds the command's own parser and reads its options back, so an option added to the parser
// reaches the scripts without a list to keep up here.
CommandWords words_of(Command command) {
  const CommandOptions parser(command);
  CommandWords words;
  for (const CLI::Option* option : parser.app.get_options()) {
    if (option->get_group().empty()) continue;  // hidden
    // An option with no dashed name is the operand. It gives the statistics and is not listed
    // among the options.
    if (option->get_positional() && !option->nonpositional()) {
      words.statistics = value_words(command, option->get_name());
      continue;
    }
    CompletedOption entry;
    // CLI11 keeps names without their dashes. The long ones go in first, so names.front() is a
    // long name whenever there is one; the comparisons of options and the look-up of values go by
    // that name.
    for (const std::string& name : option->get_lnames()) entry.names.push_back("--" + name);
    for (const std::string& name : option->get_snames()) entry.names.push_back("-" + name);
    entry.description = option->get_description();
    // A flag expects no items and keeps an empty value name and no values. The look-up of the
    // values needs the names filled in above.
    if (option->get_items_expected_max() != 0) {
      entry.value_name = option->get_type_name();
      entry.values = value_words(command, entry.names.front());
    }
    words.options.push_back(std::move(entry));
  }
  return words;
}

}  // namespace

// Gathers what the generators need from the parsers. The statistics come from the tables' parser;
// of the decisions' parser only the options are used.
std::string completion_script(std::string_view shell) {
  CommandWords tables = words_of(Command::kTable);
  CompletedCommands commands{std::move(tables.statistics), std::move(tables.options),
                             words_of(Command::kObserved).options, {}};
  for (const Command command : first_word_commands()) {
    // A fresh set for each command, whose parts are moved into its entry. The commands keep the
    // order of first_word_commands, which is also the order of the arms in the scripts.
    CommandWords words = words_of(command);
    commands.commands.push_back({std::string(command_word(command)), std::move(words.options),
                                 std::move(words.statistics), std::string(operands_name(command))});
  }
  return completion_script(commands, shell);
}

}  // namespace bonferroni::cli
