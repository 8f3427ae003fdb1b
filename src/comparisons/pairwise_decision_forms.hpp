// The decisions of bonferroni pairwise in the four forms, laid out as
// bonferroni adjust lays its own out: a caption (the design, then each
// method's count of rejections), then one row per comparison in the order
// given with its t, p-value, and an adjusted p-value and a verdict per method.
#pragma once

#include <string>

#include "comparisons/comparison_request.hpp"
#include "comparisons/comparison_values.hpp"

namespace bonferroni::cli {

void write_pairwise_decisions(const ComparisonRequest& request, const PairwiseDecisions& decisions, std::string& out);

}  // namespace bonferroni::cli
