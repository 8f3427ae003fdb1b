// bonferroni power STATISTIC ...: the power of M comparisons at the corrected
// level, the smallest n that reaches a power, or the smallest effect n finds.
#pragma once

#include <string>
#include <vector>

#include "command/streams.hpp"

namespace bonferroni::cli {

// The arguments after "power"; the exit status.
int run_planning_command(const std::vector<std::string>& args, const Streams& streams);

}  // namespace bonferroni::cli
