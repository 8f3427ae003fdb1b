// The procedures behind RankedPValues::adjust: each writes the adjusted
// p-values of the ranked p-values into their places in `out`.
#pragma once

#include <cstddef>
#include <span>

#include "adjust/adjust.hpp"

namespace bonferroni::adjust {

using Ranked = RankedPValues::Ranked;

// Any method; all but Hommel's one value per rank, then the running bound.
void adjust_ranked(std::span<const Ranked> ranked, double tests, Method method, std::span<double> out);

// Hommel: the largest Simes p-value over the sets that hold the hypothesis.
void adjust_hommel(std::span<const Ranked> ranked, double tests, std::span<double> out);

}  // namespace bonferroni::adjust
