// bonferroni tukey, dunnett and pairwise: read the line, work the values
// out, write the answer.
#pragma once

#include <string>
#include <vector>

#include "command/option_table.hpp"
#include "command/streams.hpp"

namespace bonferroni::cli {

// `command` is kTukey, kDunnett or kPairwise; `args` follow its word.
int run_comparison_command(Command command, const std::vector<std::string>& args, const Streams& streams);

}  // namespace bonferroni::cli
