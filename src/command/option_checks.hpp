// The checks every command's options share, made after CLI11 has read them,
// in the shape of the program's other refusals.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "command/answer_form.hpp"

namespace CLI {
class App;
class Option;
class ParseError;
}  // namespace CLI

namespace bonferroni::cli {

// CLI11's own refusals (an unknown option, a missing value), as one line.
std::string parse_error_text(const CLI::ParseError& error);
// An option given more than once is refused: throws UsageError.
void refuse_repeated(const CLI::App& app);
// Each option with the text it takes; an empty text stands for an option not given.
using GivenOptions = std::vector<std::pair<CLI::Option*, const std::string*>>;
// Adds to `app` an option read as text, taken once, and notes it in `given`.
void add_given_option(CLI::App& app, GivenOptions& given, const char* names, std::string& text, const char* type,
                      const char* help);
// Reads `args` into `app`'s options and refuses (throws UsageError) what
// CLI11 refuses, an option given twice and one given empty. The text to
// show instead of an answer when --help or --version was asked for.
std::optional<std::string> parse_checked(CLI::App& app, const std::vector<std::string>& args, const GivenOptions& given);
// The refusal of a value: "OPTION: "GIVEN" is not taken; accepted: ACCEPTED".
[[noreturn]] void refuse_option_value(std::string_view option, std::string_view given, std::string_view accepted);
// --format's form: text when not given; refused unless it names one of kFormNames.
Form form_option(const std::string& text);
// --digits: kDefaultDigits when not given; refused unless a whole number from 0 to kMaxDigits.
int digits_option(const std::string& text);
// " (did you mean --comparisons?)" for a long option near one of `app`'s; empty when none is.
std::string nearest_options(const CLI::App& app, std::string_view given);

}  // namespace bonferroni::cli
