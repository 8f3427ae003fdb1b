// The procedures behind RankedPValues::adjust: each writes the adjusted
// p-values into their places in `out`.
#pragma once

#include <cstddef>
#include <span>

#include "adjust/adjust.hpp"

namespace bonferroni::adjust {

using Ranked = RankedPValues::Ranked;

// Any method, on the ranking's scale: Bonferroni and Šidák one value per
// p-value in place, the others from the ranking, all but Hommel one value per
// rank and a running bound; not the adaptive ones (q_values.hpp).
void adjust_p_values(const RankedPValues& ranking, double tests, Method method, std::span<double> out);

// ln(1 - e^a) for a <= 0, by whichever of the two forms keeps its digits.
long double log1mexp(long double a);

// Hommel: the largest Simes p-value over the sets that hold the hypothesis;
// `ranked` and `out` on `scale`.
void adjust_hommel(std::span<const Ranked> ranked, double tests, PScale scale, std::span<double> out);

}  // namespace bonferroni::adjust
