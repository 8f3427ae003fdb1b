// The main menu and its option prompt.
#pragma once

#include "flow/statistic_kind.hpp"

namespace bonferroni {

struct Runtime;

void show_menu(Runtime& rt);
// Asks until the answer rounds to 1..6.
StatisticKind ask_option(Runtime& rt);

}  // namespace bonferroni
