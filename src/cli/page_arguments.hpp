// Which process arguments start the page and which the command line.
#pragma once

#include <string>
#include <vector>

namespace bonferroni::cli {

// No arguments, or only the page's own option (--printer DEST or
// --printer=DEST): the page. Anything else is for the command line.
bool arguments_start_page(const std::vector<std::string>& args);

}  // namespace bonferroni::cli
