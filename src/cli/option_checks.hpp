// The checks every command's options share, made after CLI11 has read them,
// in the shape of the program's other refusals.
#pragma once

#include <string>
#include <string_view>

namespace CLI {
class App;
class ParseError;
}  // namespace CLI

namespace bonferroni::cli {

// CLI11's own refusals (an unknown option, a missing value), as one line.
std::string parse_error_text(const CLI::ParseError& error);
// An option given more than once is refused: throws UsageError.
void refuse_repeated(const CLI::App& app);
// " (did you mean --comparisons?)" for a long option near one of `app`'s; empty when none is.
std::string nearest_options(const CLI::App& app, std::string_view given);

}  // namespace bonferroni::cli
