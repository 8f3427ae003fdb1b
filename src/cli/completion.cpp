/*
 * Walks a CLI11 command definition and prints a completion script for one shell. The options and
 * operands are first gathered into a plain Words value that knows nothing of shells, and one
 * writer per shell then turns it into text. A lookup table supplies the fixed value sets that
 * CLI11 is not asked for, keyed by option name. Nothing is kept between calls, so the script
 * follows whatever the App holds when it is asked.
 */
#include "cli/completion.hpp"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/methods.hpp"
#include "cli/request.hpp"
#include "cli/statistics.hpp"
#include "cli/usage_error.hpp"

namespace bonferroni::cli {
namespace {

// One option as a shell sees it.
struct OptionWords {
  std::vector<std::string> names;   // "--alpha", "-a"
  std::string description;
  std::string value_name;           // "LIST", "NAME"
  bool takes_value = false;
  bool takes_path = false;          // --printer: a device or file: PATH
  // The script writers test takes_path first, so values given to a path option would go unused.
  std::vector<std::string> values;  // a fixed set, or empty for a value to type
};

// What may stand where the command line takes an operand, and every option.
struct Words {
  std::vector<std::string> operands;
  std::vector<OptionWords> options;
};

std::vector<std::string> statistic_words() {
  std::vector<std::string> words;
  for (const Statistic& statistic : statistics()) {
    words.emplace_back(statistic.name);
    // Many-named or not, a statistic without an alias must add no empty word to the list.
    if (!statistic.alias.empty()) words.emplace_back(statistic.alias);
  }
  return words;
}

std::vector<std::string> method_words() {
  std::vector<std::string> words;
  for (const Method& method : methods()) words.emplace_back(method.name);
  return words;
}

std::vector<std::string> form_words() {
  std::vector<std::string> words;
  for (const FormName& form : kFormNames) words.emplace_back(form.name);
  return words;
}

// The values of an option that are a fixed set, by the option's name.
struct ValueWords {
  std::string_view option;
  std::vector<std::string> (*words)();
};
// The key must equal the name that add_options looks up: the long form with its dashes for an
// option, the bare name for a positional. An option without a row here is offered as one whose
// value is typed.
constexpr ValueWords kValueWords[] = {
    {"statistic", statistic_words},
    {"--method", method_words},
    {"--format", form_words},
    {"--tails", [] { return std::vector<std::string>{"1", "2"}; }},
};

std::vector<std::string> values_of(const std::string& option) {
  for (const ValueWords& row : kValueWords) {
    if (row.option == option) return row.words();
  }
  return {};
}

void add_options(const CLI::App& app, Words& words) {
  for (const CLI::Option* option : app.get_options()) {
    if (option->get_group().empty()) continue;  // hidden
    // A purely positional argument has no dashed name to list, so only its fixed words are kept,
    // as operands. One that also has a dashed name goes on as an option.
    if (option->get_positional() && !option->nonpositional()) {
      for (std::string& word : values_of(option->get_name())) words.operands.push_back(std::move(word));
      continue;
    }
    OptionWords entry;
    // Long names go in first because the front one is the key for values_of below.
    for (const std::string& name : option->get_lnames()) entry.names.push_back("--" + name);
    for (const std::string& name : option->get_snames()) entry.names.push_back("-" + name);
    entry.description = option->get_description();
    // A flag expects no items, so its maximum is 0.
    entry.takes_value = option->get_items_expected_max() != 0;
    entry.value_name = option->get_type_name();
    entry.takes_path = entry.value_name == "DEST";
    entry.values = values_of(entry.names.front());
    words.options.push_back(std::move(entry));
  }
}

// The top level's and every subcommand's, a subcommand's name an operand.
Words words_of(const CLI::App& app) {
  Words words;
  add_options(app, words);
  // The empty filter makes CLI11 return every subcommand; without an argument it would return only
  // those already parsed.
  for (const CLI::App* sub : app.get_subcommands({})) {
    words.operands.push_back(sub->get_name());
    add_options(*sub, words);
  }
  return words;
}

std::string joined(const std::vector<std::string>& words, std::string_view between = " ") {
  std::string text;
  // The separator is left out while the text is still empty, so it stands only between words:
  // "--alpha" and "-a" with "|" give "--alpha|-a".
  for (const std::string& word : words) text += (text.empty() ? "" : std::string(between)) + word;
  return text;
}

// Inside single quotes.
std::string single_quoted(std::string_view text) {
  std::string quoted;
  // A quote cannot be escaped inside single quotes, so each one closes the string, adds an escaped
  // quote and opens it again: don't becomes don'\''t.
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted;
}

std::string bash_script(const Words& words) {
  std::vector<std::string> all_names, typed_names, value_names;
  std::string cases;
  for (const OptionWords& option : words.options) {
    all_names.insert(all_names.end(), option.names.begin(), option.names.end());
    // A flag gets no case arm, so the word after it is completed as an option or operand.
    if (!option.takes_value) continue;
    value_names.insert(value_names.end(), option.names.begin(), option.names.end());
    if (option.takes_path) {
      cases += "    " + joined(option.names, "|") + ")\n      mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")\n" +
                     "      return ;;\n";
    } else if (!option.values.empty()) {
      cases += "    " + joined(option.names, "|") + ")\n      mapfile -t COMPREPLY < <(compgen -W '" +
                     joined(option.values) + "' -- \"$cur\")\n      return ;;\n";
    } else {
      typed_names.insert(typed_names.end(), option.names.begin(), option.names.end());
    }
  }
  // Options with a free value share one arm that returns with no suggestions; without it the shell
  // would offer operands where a value belongs.
  if (!typed_names.empty()) cases += "    " + joined(typed_names, "|") + ")\n      return ;;\n";
  // For --method=ho the current word is "ho" and the previous one "=", so the option is read two
  // words back. The operand loop steps over an option's value, and over a "=" before it, lest the
  // value pass for the operand: after --alpha = 0.05 it goes on at the word behind 0.05.
  return "# bash completion for bonferroni: bonferroni --completion bash\n"
         "_bonferroni() {\n"
         "  local cur=${COMP_WORDS[COMP_CWORD]} prev='' i\n"
         "  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}\n"
         "  # --option=value reaches here as three words: the option, \"=\" and the value.\n"
         "  if [[ $cur == = ]]; then\n"
         "    cur=\n"
         "  elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then\n"
         "    prev=${COMP_WORDS[COMP_CWORD - 2]}\n"
         "  fi\n"
         "  COMPREPLY=()\n"
         "  case $prev in\n" +
         cases +
         "  esac\n"
         "  if [[ $cur == -* ]]; then\n"
         "    mapfile -t COMPREPLY < <(compgen -W '" + joined(all_names) + "' -- \"$cur\")\n"
         "    return\n"
         "  fi\n"
         "  # One operand: none once it is given.\n"
         "  for ((i = 1; i < COMP_CWORD; i++)); do\n"
         "    case ${COMP_WORDS[i]} in\n"
         "      " + joined(value_names, "|") + ")\n"
         "        ((i++))\n"
         "        [[ ${COMP_WORDS[i]} == = ]] && ((i++)) ;;\n"
         "      -* | =) ;;\n"
         "      *) return ;;\n"
         "    esac\n"
         "  done\n"
         "  mapfile -t COMPREPLY < <(compgen -W '" + joined(words.operands) + "' -- \"$cur\")\n"
         "}\n"
         "complete -F _bonferroni bonferroni\n";
}

// A description inside zsh's brackets, inside single quotes.
std::string zsh_description(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    // Brackets are escaped before the quoting. The other way round, the backslash that
    // single_quoted inserts would be doubled and the quoting broken.
    if (c == '[' || c == ']' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return single_quoted(escaped);
}

std::string zsh_script(const Words& words) {
  std::string specs;
  for (const OptionWords& option : words.options) {
    std::vector<std::string> forms;
    for (const std::string& name : option.names) {
      const bool is_long = name.starts_with("--");
      // In an _arguments spec, "=" lets the value follow in the same word after an equals sign or
      // in the next word; "+" does so for a short option, as in -a0.05 or -a 0.05.
      forms.push_back(name + (option.takes_value ? (is_long ? "=" : "+") : ""));
    }
    // Several names become '(--alpha -a)'{--alpha=,-a+}: the list in parentheses stops zsh
    // offering one name once another is given, and the braces stay outside the quotes so that the
    // shell expands them into one spec per name.
    std::string spec = forms.size() == 1 ? forms.front()
                                         : "'(" + joined(option.names) + ")'{" + joined(forms, ",") + "}";
    spec += "'[" + zsh_description(option.description) + "]";
    if (option.takes_value) {
      // A single space as the action tells zsh that a value is needed but there are no matches to
      // offer.
      const std::string action = option.takes_path        ? "_files"
                                 : option.values.empty() ? " "
                                                         : "(" + joined(option.values) + ")";
      spec += ":" + option.value_name + ":" + action;
    }
    // Closes the quote opened before the bracket. Each line can end in a continuation because the
    // operand spec follows as the last one.
    specs += "  " + spec + "' \\\n";
  }
  return "#compdef bonferroni\n"
         "# zsh completion for bonferroni: bonferroni --completion zsh\n"
         "_arguments -s \\\n" +
         specs + "  '1:operand:(" + joined(words.operands) + ")'\n";
}

std::string fish_script(const Words& words) {
  // The -f turns file names off for the whole command, and the condition offers operands only
  // until one of them is on the line.
  std::string lines = "# fish completion for bonferroni: bonferroni --completion fish\n"
                      "complete -c bonferroni -f\n"
                      "complete -c bonferroni -n 'not __fish_seen_subcommand_from " +
                      joined(words.operands) + "' -a '" + joined(words.operands) + "'\n";
  for (const OptionWords& option : words.options) {
    std::string line = "complete -c bonferroni";
    for (const std::string& name : option.names) {
      // fish takes names without their dashes: "--alpha" becomes -l alpha and "-a" becomes -s a.
      line += name.starts_with("--") ? " -l " + name.substr(2) : " -s " + name.substr(1);
    }
    if (option.takes_path) {
      // -F brings back the file names that the opening -f turned off; -x below requires a value
      // and keeps them off.
      line += " -r -F";
    } else if (option.takes_value) {
      line += " -x";
      if (!option.values.empty()) line += " -a '" + joined(option.values) + "'";
    }
    lines += line + " -d '" + single_quoted(option.description) + "'\n";
  }
  return lines;
}

struct Shell {
  std::string_view name;
  std::string (*script)(const Words& words);
};
// A new shell needs a row here and its name in the refusal text of completion_script, which is
// written by hand.
constexpr Shell kShells[] = {{"bash", bash_script}, {"zsh", zsh_script}, {"fish", fish_script}};

}  // namespace

std::string completion_script(const CLI::App& app, std::string_view shell) {
  for (const Shell& row : kShells) {
    // The name is matched exactly, case included, and the App is walked only once a shell has
    // matched.
    if (row.name == shell) return row.script(words_of(app));
  }
  throw UsageError("--completion: " + quoted_given(shell) + " is not taken; accepted: bash, zsh, fish");
}

}  // namespace bonferroni::cli
