/*
 * Tells by the number and shape of the arguments alone whether the page starts, without CLI11 or
 * any check of DEST.
 */
#include "cli/page_arguments.hpp"

#include <string_view>

namespace bonferroni::cli {

std::optional<PageArguments> page_arguments(const std::vector<std::string>& args) {
  constexpr std::string_view kPrinter = "--printer";
  if (args.empty()) return PageArguments{};
  if (args.size() == 2 && args[0] == kPrinter) return PageArguments{args[1]};
  if (args.size() == 1 && args[0].starts_with(kPrinter) && args[0].size() > kPrinter.size() &&
      args[0][kPrinter.size()] == '=') {
    // For "--printer=" this is an empty string, not an absent one.
    return PageArguments{args[0].substr(kPrinter.size() + 1)};
  }
  return std::nullopt;
}

}  // namespace bonferroni::cli
