// The one search loop of every statistic: from a positive start value, step up
// while the tail probability is above the target rate, halve the step and step
// back otherwise, until the tail is close enough to the rate.
#pragma once

#include <cstdint>
#include <functional>

#include "math/counted.hpp"

namespace bonferroni {

struct Runtime;

inline constexpr double kSearchTolerance = 1e-7;
// Below p = 0.005 the tolerance shrinks with the rate, so a small rate is not
// met by a tail that is merely within 1e-7 of it.
inline constexpr double kRelativeTolerance = 2e-5;
// After this many increases in a row every further increase doubles the step,
// so answers far above the start value are reached in reasonable time.
inline constexpr std::int16_t kIncreasesBeforeDoubling = 1000;

// The tail: a probability that falls as its positive argument grows.
using TailFunction = std::function<double(double)>;

// Every pass is a step at `pass_location`. The count is the number of passes.
Counted halving_search(Runtime& rt, double start, const TailFunction& tail, double p,
                       std::uint16_t pass_location);

}  // namespace bonferroni
