// The result report of a statistic, on the screen and on the printer.
#pragma once

#include "flow/statistic_kind.hpp"

namespace bonferroni {

struct Runtime;
struct ComparisonPlan;
struct DegreesOfFreedom;

// The empty row below the progress lines, the tune and the rate-split line.
void announce_result(Runtime& rt, const ComparisonPlan& plan);
void show_result(Runtime& rt, StatisticKind kind, const ComparisonPlan& plan,
                 const DegreesOfFreedom& degrees, double critical_value);
void print_rate_split(Runtime& rt, const ComparisonPlan& plan);
void print_result(Runtime& rt, StatisticKind kind, const ComparisonPlan& plan,
                  const DegreesOfFreedom& degrees, double critical_value);

}  // namespace bonferroni
