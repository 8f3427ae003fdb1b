// The questions around a computation: degrees of freedom, the error rate and
// the number of comparisons, and the printout.
#pragma once

#include <cstdint>

namespace bonferroni {

struct Runtime;
struct ComparisonPlan;
struct DegreesOfFreedom;

void ask_rate_and_comparisons(Runtime& rt, ComparisonPlan& plan);
// The df of t, r and chi-squared; `location` is the statistic's df step.
void ask_df(Runtime& rt, DegreesOfFreedom& degrees, std::uint16_t location);
void ask_top_and_bottom_df(Runtime& rt, DegreesOfFreedom& degrees);
// True when the answer was Y and the printer is said to be on.
bool ask_printout(Runtime& rt);

}  // namespace bonferroni
