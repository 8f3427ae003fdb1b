#include "completion/completion.hpp"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "adjust/adjust.hpp"
#include "command/rate_methods.hpp"
#include "command/option_table.hpp"
#include "command/answer_form.hpp"
#include "command/statistics.hpp"
#include "command/usage_error.hpp"

namespace bonferroni::cli {
namespace {

// One option as a shell sees it.
struct OptionWords {
  std::vector<std::string> names;   // "--alpha", "-a"
  std::string description;
  std::string value_name;           // "LIST", "NAME"
  bool takes_value = false;
  bool takes_path = false;          // --printer's DEST, --input's FILE
  std::vector<std::string> values;  // a fixed set, or empty for a value to type
  bool list = false;                // the values in a comma list: the last item is completed
};
using Options = std::vector<OptionWords>;

// What each command offers. After a statistic both its tables' options and
// its decision options are taken; an option only decisions have makes the
// command line a decision, whose --method takes the decisions' names.
struct Words {
  std::vector<std::string> statistics;
  std::string adjust;
  Options tables;       // with the tables' values
  Options observed;     // with the decisions' values
  Options adjusting;
  std::vector<std::string> decision_only;  // names of the options only decisions have
};

std::vector<std::string> statistic_words() {
  std::vector<std::string> words;
  for (const Statistic& statistic : statistics()) {
    words.emplace_back(statistic.name);
    if (!statistic.alias.empty()) words.emplace_back(statistic.alias);
  }
  return words;
}

std::vector<std::string> method_words() {
  std::vector<std::string> words;
  for (const RateMethod& method : rate_methods()) words.emplace_back(method.name);
  return words;
}

std::vector<std::string> form_words() {
  std::vector<std::string> words;
  for (const FormName& form : kFormNames) words.emplace_back(form.name);
  return words;
}

// The values of an option that are a fixed set, by the option's name; a
// command's --method takes its own names.
struct ValueWords {
  std::string_view option;
  std::vector<std::string> (*words)();
};
constexpr ValueWords kValueWords[] = {
    {"--format", form_words},
    {"--tails", [] { return std::vector<std::string>{"1", "2"}; }},
};

std::vector<std::string> values_of(const std::string& option, const std::vector<std::string>& method_names) {
  if (option == "--method") return method_names;
  for (const ValueWords& row : kValueWords) {
    if (row.option == option) return row.words();
  }
  return {};
}

Options options_of(const CLI::App& app, const std::vector<std::string>& method_names) {
  Options options;
  for (const CLI::Option* option : app.get_options()) {
    if (option->get_group().empty()) continue;  // hidden
    if (option->get_positional() && !option->nonpositional()) continue;  // the statistic
    OptionWords entry;
    for (const std::string& name : option->get_lnames()) entry.names.push_back("--" + name);
    for (const std::string& name : option->get_snames()) entry.names.push_back("-" + name);
    entry.description = option->get_description();
    entry.takes_value = option->get_items_expected_max() != 0;
    entry.value_name = option->get_type_name();
    entry.takes_path = entry.value_name == "DEST" || entry.value_name == "FILE";
    entry.values = values_of(entry.names.front(), method_names);
    entry.list = entry.value_name == "LIST" && !entry.values.empty();
    options.push_back(std::move(entry));
  }
  return options;
}

bool has_option(const Options& options, const std::string& name) {
  return std::any_of(options.begin(), options.end(),
                     [&name](const OptionWords& option) { return option.names.front() == name; });
}

// `first`'s options, then those of `second` it has not.
Options merged(Options first, const Options& second) {
  for (const OptionWords& option : second) {
    if (!has_option(first, option.names.front())) first.push_back(option);
  }
  return first;
}

Words words_of(const CompletedCommands& commands) {
  Words words{statistic_words(), commands.adjust_name, options_of(commands.tables, method_words()),
              options_of(commands.observed, commands.decision_methods),
              options_of(commands.adjust, commands.decision_methods), {}};
  for (const OptionWords& option : merged(words.observed, words.adjusting)) {
    if (!has_option(words.tables, option.names.front())) {
      words.decision_only.insert(words.decision_only.end(), option.names.begin(), option.names.end());
    }
  }
  return words;
}

std::string joined(const std::vector<std::string>& words, std::string_view between = " ") {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : std::string(between)) + word;
  return text;
}

std::vector<std::string> names_of(const Options& options, bool value_takers_only = false) {
  std::vector<std::string> names;
  for (const OptionWords& option : options) {
    if (!value_takers_only || option.takes_value) names.insert(names.end(), option.names.begin(), option.names.end());
  }
  return names;
}

// Inside single quotes.
std::string single_quoted(std::string_view text) {
  std::string quoted;
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted;
}

// The arms of bash's `case $prev`: what follows each option that takes a value.
std::string bash_value_cases(const Options& options) {
  std::vector<std::string> typed_names;
  std::string cases;
  for (const OptionWords& option : options) {
    if (!option.takes_value) continue;
    const std::string arm = "    " + joined(option.names, "|") + ")\n      mapfile -t COMPREPLY < <(compgen ";
    if (option.takes_path) {
      // --printer's DEST is a device, lp:QUEUE or file:PATH, never a plain file.
      const std::string helper = option.value_name == "DEST" ? "_bonferroni_printer \"$before_colon\" \"$cur\""
                                                             : "_bonferroni_files \"$cur\"";
      cases += "    " + joined(option.names, "|") + ")\n      " + helper + "\n      return ;;\n";
    } else if (option.list) {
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

std::string bash_script(const Words& words) {
  const Options after_statistic = merged(words.tables, words.observed);
  const Options decisions = merged(words.observed, words.adjusting);
  const std::vector<std::string> value_names = names_of(merged(after_statistic, words.adjusting), true);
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
         "  local p=$((COMP_CWORD - 1)) before_colon=''\n"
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
         "  # The command so far: " + words.adjust + " (the first word) or a statistic, and\n"
         "  # whether an option only decisions have makes it a decision.\n"
         "  for ((i = 1; i < COMP_CWORD; i++)); do\n"
         "    word=${COMP_WORDS[i]}\n"
         "    case $word in\n"
         "      " + joined(words.decision_only, "|") + ") decision=1 ;;\n"
         "    esac\n"
         "    case $word in\n"
         "      " + joined(value_names, "|") + ")\n"
         "        ((i++))\n"
         "        [[ ${COMP_WORDS[i]} == = ]] && ((i++)) ;;\n"
         "      :) ((i++)) ;;\n"
         "      -* | =) ;;\n"
         "      *)\n"
         "        if [[ -n $command ]]; then\n"
         "          :\n"
         "        elif ((i == 1)) && [[ $word == " + words.adjust + " ]]; then\n"
         "          command=" + words.adjust + " decision=1\n"
         "        else\n"
         "          command=statistic\n"
         "        fi ;;\n"
         "    esac\n"
         "  done\n"
         "  if [[ -n $decision ]]; then\n"
         "    case $prev in\n" +
         bash_value_cases(decisions) +
         "    esac\n"
         "  else\n"
         "    case $prev in\n" +
         bash_value_cases(words.tables) +
         "    esac\n"
         "  fi\n"
         "  if [[ $cur == -* ]]; then\n"
         "    if [[ $command == " + words.adjust + " ]]; then\n"
         "      names='" + joined(names_of(words.adjusting)) + "'\n"
         "    elif [[ -n $command$decision ]]; then\n"
         "      names='" + joined(names_of(after_statistic)) + "'\n"
         "    else\n"
         "      names='" + joined(names_of(words.tables)) + "'\n"
         "    fi\n"
         "    mapfile -t COMPREPLY < <(compgen -W \"$names\" -- \"$cur\")\n"
         "    return\n"
         "  fi\n"
         "  # One command word: none once it is given; " + words.adjust + " only as the first.\n"
         "  [[ -n $command ]] && return\n"
         "  names='" + joined(words.statistics) + "'\n"
         "  ((COMP_CWORD == 1)) && names+=' " + words.adjust + "'\n"
         "  mapfile -t COMPREPLY < <(compgen -W \"$names\" -- \"$cur\")\n"
         "}\n"
         "complete -F _bonferroni bonferroni\n";
}

// A description inside zsh's brackets, inside single quotes.
std::string zsh_description(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    if (c == '[' || c == ']' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return single_quoted(escaped);
}

std::string zsh_arguments(const Options& options) {
  std::string arguments;
  for (const OptionWords& option : options) {
    std::vector<std::string> forms;
    for (const std::string& name : option.names) {
      const bool is_long = name.starts_with("--");
      forms.push_back(name + (option.takes_value ? (is_long ? "=" : "+") : ""));
    }
    std::string argument = forms.size() == 1 ? forms.front()
                                             : "'(" + joined(option.names) + ")'{" + joined(forms, ",") + "}";
    argument += "'[" + zsh_description(option.description) + "]";
    if (option.takes_value) {
      const std::string words = joined(option.values);
      const std::string action = option.takes_path   ? "_files"
                                 : option.list          ? "_sequence compadd - " + words
                                 : option.values.empty() ? " "
                                                         : "(" + words + ")";
      argument += ":" + option.value_name + ":" + action;
    }
    arguments += "    " + argument + "' \\\n";
  }
  return arguments;
}

std::string zsh_script(const Words& words) {
  return "#compdef bonferroni\n"
         "# zsh completion for bonferroni: bonferroni --completion zsh\n"
         "if [[ ${words[2]} == " + words.adjust + " ]]; then\n"
         "  _arguments -s \\\n" +
         zsh_arguments(words.adjusting) +
         "    '1:command:(" + words.adjust + ")' '*:p-value: '\n"
         "elif (( ${words[(I)(" + joined(words.decision_only, "|") + ")(|=*)]} )); then\n"
         "  _arguments -s \\\n" +
         zsh_arguments(words.observed) +
         "    '1:statistic:(" + joined(words.statistics) + ")'\n"
         "else\n"
         "  _arguments -s \\\n" +
         zsh_arguments(merged(words.tables, words.observed)) +
         "    '1:operand:(" + joined(words.statistics) + " " + words.adjust + ")'\n"
         "fi\n";
}

std::string fish_lines(const Options& options, const std::string& condition) {
  std::string lines;
  for (const OptionWords& option : options) {
    std::string line = "complete -c bonferroni -n '" + condition + "'";
    for (const std::string& name : option.names) {
      line += name.starts_with("--") ? " -l " + name.substr(2) : " -s " + name.substr(1);
    }
    if (option.takes_path) {
      line += " -r -F";
    } else if (option.takes_value) {
      line += " -x";
      if (option.list) {
        line += " -a '(__fish_complete_list , \"printf %s\\n " + joined(option.values) + "\")'";
      } else if (!option.values.empty()) {
        line += " -a '" + joined(option.values) + "'";
      }
    }
    lines += line + " -d '" + single_quoted(option.description) + "'\n";
  }
  return lines;
}

std::string fish_script(const Words& words) {
  std::vector<std::string> decision_long;
  for (const std::string& name : words.decision_only) {
    if (name.starts_with("--")) decision_long.push_back(name.substr(2));
  }
  const std::string statistics = joined(words.statistics);
  const std::string adjusting = "__fish_seen_subcommand_from " + words.adjust;
  const std::string decision = "__fish_contains_opt " + joined(decision_long);
  Options shared, observed_only;
  for (const OptionWords& option : words.observed) {
    (has_option(words.tables, option.names.front()) ? shared : observed_only).push_back(option);
  }
  return "# fish completion for bonferroni: bonferroni --completion fish\n"
         "complete -c bonferroni -f\n"
         "complete -c bonferroni -n 'not __fish_seen_subcommand_from " + statistics + " " + words.adjust +
         "' -a '" + statistics + " " + words.adjust + "'\n" +
         fish_lines(words.tables, "not " + adjusting + "; and not " + decision) +
         fish_lines(shared, "not " + adjusting + "; and " + decision) +
         fish_lines(observed_only, decision + "; or __fish_seen_subcommand_from " + statistics + "; and not " +
                                       adjusting) +
         fish_lines(words.adjusting, adjusting);
}

struct Shell {
  std::string_view name;
  std::string (*script)(const Words& words);
};
constexpr Shell kShells[] = {{"bash", bash_script}, {"zsh", zsh_script}, {"fish", fish_script}};

}  // namespace

std::string completion_script(const CompletedCommands& commands, std::string_view shell) {
  for (const Shell& row : kShells) {
    if (row.name == shell) return row.script(words_of(commands));
  }
  throw UsageError("--completion: " + quoted_given(shell) + " is not taken; accepted: bash, zsh, fish");
}

std::string completion_script(std::string_view shell) {
  const CommandOptions tables(Command::kTable), observed(Command::kObserved), adjusting(Command::kAdjust);
  std::vector<std::string> methods;
  for (const adjust::MethodInfo& info : adjust::methods()) methods.emplace_back(info.name);
  methods.emplace_back(kFdr);
  methods.emplace_back(kAll);
  return completion_script({tables.app, observed.app, adjusting.app, std::string(command_word(Command::kAdjust)), methods},
                           shell);
}

}  // namespace bonferroni::cli
