// The working values of the program flow. One set lives for the whole run;
// every start and restart clears it, and every option flow fills what it reads.
#pragma once

#include <array>
#include <cstdint>

#include "flow/statistic_kind.hpp"

namespace bonferroni {

struct ComparisonPlan {
  double error_rate = 0;
  double comparisons = 0;  // as typed, never rounded
  // Rounded for the reports; 32 bits, so large counts are answered too.
  std::int32_t comparisons_shown = 0;
  double per_comparison_rate = 0;  // error_rate / comparisons as typed
};

struct DegreesOfFreedom {
  double df = 0;                // t, r and chi-squared, as typed
  std::int16_t df_shown = 0;    // df rounded, for the test and the reports
  double top_df = 0;            // F, as typed
  double bottom_df = 0;
};

struct WorkingValues {
  StatisticKind option = StatisticKind::kZ;
  ComparisonPlan plan;
  DegreesOfFreedom degrees;
  // The latest critical value of each statistic, by StatisticKind 1..5.
  std::array<double, kStatisticCount> critical_values{};

  double& critical_value(StatisticKind kind) {
    return critical_values[static_cast<std::size_t>(kind) - 1];
  }
};

}  // namespace bonferroni
