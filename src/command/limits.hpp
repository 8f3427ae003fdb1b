// The values the commands take: the rates, counts and degrees of freedom for
// which the exact values are known to hold.
#pragma once

#include "command/statistics.hpp"

namespace bonferroni::cli {

// Boost's inverses are checked to converge for every rate from 1e-100 / 9e15
// and df from 0.001 to 1e10 (chi-squared stops converging from 1e15 df, F
// with one df of 1e15 or more, and F below about 1e-220). Inside them a few
// cells have no finite value, because the quantile lies beyond the double
// range (t with df below about 0.38, F with a small df2 far out in the tail):
// the table says so in those cells.
inline constexpr double kMinAlpha = 1e-100;
inline constexpr double kMinDf = 1e-3;
inline constexpr double kMaxDf = 1e10;
inline constexpr double kMaxCount = 9e15;
inline bool rate_valid(double value) { return value >= kMinAlpha && value < 1; }
inline bool count_valid(double value) { return value >= 1 && value <= kMaxCount; }
inline bool df_valid(double value) { return value >= kMinDf && (value <= kMaxDf || value == kUnbounded); }

}  // namespace bonferroni::cli
