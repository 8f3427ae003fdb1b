// Menu choices 1 to 5: the dialogs, the search and the report of one statistic.
#pragma once

#include "flow/statistic_kind.hpp"

namespace bonferroni {

struct Runtime;
struct WorkingValues;

void run_option_flow(Runtime& rt, WorkingValues& values, StatisticKind kind);

}  // namespace bonferroni
