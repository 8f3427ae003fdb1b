#include "cli/page_arguments.hpp"

namespace bonferroni::cli {

bool arguments_start_page(const std::vector<std::string>& args) {
  if (args.empty()) return true;
  if (args.size() == 1) return args[0].starts_with("--printer=");
  return args.size() == 2 && args[0] == "--printer";
}

}  // namespace bonferroni::cli
