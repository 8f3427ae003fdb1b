// The power command's answer in each form: text and Markdown lay out the
// table (a row for each effect, n or power, a column for each number of
// comparisons; one cell is told in full), CSV and JSON give every cell's
// fields at full precision.
#pragma once

#include <vector>

#include "command/answer_output.hpp"
#include "planning/planning_request.hpp"

namespace bonferroni::cli {

void write_planning(const PlanningRequest& request, const std::vector<std::vector<PlanningCell>>& table,
                    AnswerWriter& writer);

}  // namespace bonferroni::cli
