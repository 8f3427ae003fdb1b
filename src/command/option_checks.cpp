// The checks every command's options share, in the shape of the program's
// other refusals.
#include "command/option_checks.hpp"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <string>

#include "command/names.hpp"
#include "command/usage_error.hpp"

#ifndef BONFERRONI_VERSION
#error "BONFERRONI_VERSION names the program's version"
#endif

namespace bonferroni::cli {

// CLI11's own refusals (an unknown option, a missing value), in the same shape.
std::string parse_error_text(const CLI::ParseError& error) {
  std::string text = error.what();
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
    // "--alpha: 1 required LIST missing": the option ends before the colon.
    const std::string option = text.substr(0, text.find(':'));
    return option + ": no value given; accepted: a value after it, as " + option + " VALUE or " + option +
           "=VALUE";
  }
  // Its words may hold what the user gave.
  return one_line_text(text);
}

// An option given more than once: which of its values was meant is not for
// the program to guess (a list option takes several values in one list).
void refuse_repeated(const CLI::App& app) {
  for (const CLI::Option* option : app.get_options()) {
    const std::size_t times = option->count();
    if (times < 2) continue;
    const std::string name = option->get_name();
    std::string text = name + ": given " + (times == 2 ? std::string("twice") : std::to_string(times) + " times");
    // A flag has no values to show.
    if (option->get_expected_max() == 0) throw UsageError(text + "; accepted: " + name + " once");
    std::string values, list;
    for (const std::string& value : option->results()) {
      if (!values.empty()) {
        values += ", ";
        list += ",";
      }
      values += quoted_given(value);
      list += value;
    }
    text += " (" + values + "); accepted: " + name + " once";
    if (option->get_type_name() == "LIST") {
      text += ", with one list for several values: " + name + " " + one_line_text(list, 100, Blanks::kKept);
    }
    throw UsageError(text);
  }
}

void add_given_option(CLI::App& app, GivenOptions& given, const char* names, std::string& text, const char* type,
                      const char* help) {
  given.emplace_back(app.add_option(names, text, help)->type_name(type)->take_last(), &text);
}

std::optional<std::string> parse_checked(CLI::App& app, const std::vector<std::string>& args, const GivenOptions& given) {
  std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 reads from the back
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    return app.help();
  } catch (const CLI::CallForVersion&) {
    return std::string("bonferroni ") + BONFERRONI_VERSION + "\n";
  } catch (const CLI::ParseError& error) {
    throw UsageError(parse_error_text(error));
  }
  refuse_repeated(app);
  for (const auto& [option, text] : given) {
    if (option->count() > 0 && text->empty()) {
      throw UsageError(option->get_name() + ": \"\" is not taken; accepted: a value that is not empty");
    }
  }
  return std::nullopt;
}

void refuse_option_value(std::string_view option, std::string_view given, std::string_view accepted) {
  throw UsageError(std::string(option) + ": " + quoted_given(given) + " is not taken; accepted: " +
                   std::string(accepted));
}

namespace {

// The optimal string alignment distance: insertions, deletions, changes and
// swaps of neighbours, each 1.
std::size_t edit_distance(std::string_view a, std::string_view b) {
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

}  // namespace

// " (did you mean --comparisons?)" for a long option a letter or two from one
// the program has, or that begins one; empty when none is near. A word far
// longer than any option is near none.
std::string nearest_options(const CLI::App& app, std::string_view given) {
  constexpr std::size_t kLongestWord = 40;
  if (!given.starts_with("--")) return "";
  std::string word(given.substr(2, given.find('=') - 2));
  for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (word.empty() || word.size() > kLongestWord) return "";
  const std::size_t near = word.size() < 4 ? 1 : 2;
  std::size_t best = near;
  std::vector<std::string> names;
  for (const CLI::Option* option : app.get_options()) {
    for (const std::string& name : option->get_lnames()) {
      const std::size_t distance = name.starts_with(word) ? 0 : edit_distance(word, name);
      if (distance > best) continue;
      if (distance < best) names.clear();
      best = distance;
      names.push_back("--" + name);
    }
  }
  if (names.empty()) return "";
  std::string text = " (did you mean ";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
    text += names[i];
  }
  return text + "?)";
}

Form form_option(const std::string& text) {
  if (text.empty()) return Form::kText;
  for (const auto& [name, form] : kFormNames) {
    if (same_name(text, name)) return form;
  }
  refuse_option_value("--format", text, "text, csv, json, markdown (or md)");
}

int digits_option(const std::string& text) {
  if (text.empty()) return kDefaultDigits;
  const bool whole = text.size() <= 2 && std::all_of(text.begin(), text.end(), [](char c) {
                       return std::isdigit(static_cast<unsigned char>(c)) != 0;
                     });
  if (!whole || std::stoi(text) > kMaxDigits) {
    refuse_option_value("--digits", text, "a whole number from 0 to " + std::to_string(kMaxDigits));
  }
  return std::stoi(text);
}

}  // namespace bonferroni::cli
