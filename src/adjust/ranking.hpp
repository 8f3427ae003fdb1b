#pragma once

#include <vector>

#include "adjust/adjust.hpp"

namespace bonferroni::adjust {

// Ascending by p-value, ties kept in their order. Every p-value lies in
// [0, 1] and none is -0.
void sort_by_p_value(std::vector<RankedPValues::Ranked>& ranked);

}  // namespace bonferroni::adjust
