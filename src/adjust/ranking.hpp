#pragma once

#include <vector>

#include "adjust/adjust.hpp"

namespace bonferroni::adjust {

// Ascending by p-value (or by its log), ties kept in their order. None is NaN
// or -0.
void sort_by_p_value(std::vector<RankedPValues::Ranked>& ranked);

}  // namespace bonferroni::adjust
