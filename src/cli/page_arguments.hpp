// Which process arguments start the page and which the command line, and the
// page's one option read: the one place that knows the option's shape.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace bonferroni::cli {

struct PageArguments {
  std::optional<std::string> printer;  // the DEST of --printer DEST or --printer=DEST
};

// No arguments, or only the page's own option (--printer DEST or
// --printer=DEST): the page's arguments. Anything else is for the command
// line: nothing.
std::optional<PageArguments> page_arguments(const std::vector<std::string>& args);

}  // namespace bonferroni::cli
