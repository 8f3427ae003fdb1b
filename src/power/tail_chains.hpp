// Sums of weighted tails along a chain of shape parameters, the form the
// noncentral chi-squared and F distributions and the sample correlation share:
// S = sum over j >= 0 of w_j B_j, where B_j is a tail of Beta(a + j, b) or of
// Gamma(a + j) at one point and the weights w_j (Poisson or negative binomial)
// follow from their neighbours by a ratio. Neighbouring tails differ by one
// term T_j, which follows from its neighbour by a ratio too, so only the first
// tail costs a special function.
//
// Every term of S is positive, so S keeps the relative accuracy of its terms.
// The walk starts at the weights' mode, where both run downhill. Towards the
// side where B grows (B_{j+1} = B_j + T_j), the additions lose nothing; towards
// the side where it falls, each subtraction leaves an error of the order of a
// unit of the first tail's last place, which the weights there (all below the
// mode's) keep well under S's own last place.
#pragma once

#include <cmath>

namespace bonferroni::power {

// One chain at its first index j0, the mode of its weights.
struct ChainStart {
  long j0 = 0;
  long double weight = 0;  // w at j0
  long double tail = 0;    // B at j0
  long double step = 0;    // T at j0, the difference between B at j0 + 1 and at j0
  bool rises = true;       // B grows with j (an upper tail of the shape's sum) or falls
};

// A term smaller than this part of the sum, with all those beyond it, is left out.
inline constexpr long double kChainNegligible = 0x1p-72L;
// A walk stops after this many terms whatever is left: a negative binomial
// with a correlation near 1 and millions of pairs needs tens of millions.
inline constexpr long kChainMaxTerms = 200000000;

// S from the start, with weight_ratio(j) = w_{j+1} / w_j and step_ratio(j) =
// T_{j+1} / T_j. Beyond the mode the weight ratios fall (both Poisson's and
// the negative binomial's), so what is left is bounded by a geometric series:
// of the term itself where B falls too, of the weight (B is at most 1) where
// B grows.
template <typename WeightRatio, typename StepRatio>
long double chain_sum(const ChainStart& start, const WeightRatio& weight_ratio, const StepRatio& step_ratio) {
  long double sum = start.weight * start.tail;
  const auto done = [&sum](long double bound, long double ratio) {
    return ratio < 1 && bound * ratio / (1 - ratio) <= sum * kChainNegligible;
  };
  // Upwards: B_{j+1} = B_j +- T_j, T_{j+1} = T_j step_ratio(j).
  long double weight = start.weight;
  long double tail = start.tail;
  long double step = start.step;
  for (long j = start.j0; j < start.j0 + kChainMaxTerms; ++j) {
    tail = start.rises ? tail + step : tail - step;
    step *= step_ratio(j);
    weight *= weight_ratio(j);
    if (!(tail > 0) || !(weight > 0)) break;
    const long double term = weight * tail;
    sum += term;
    if (done(start.rises ? weight : term, weight_ratio(j + 1))) break;
  }
  // Downwards: T_{j-1} = T_j / step_ratio(j - 1), B_{j-1} = B_j -+ T_{j-1}.
  weight = start.weight;
  tail = start.tail;
  step = start.step;
  for (long j = start.j0; j > 0 && j > start.j0 - kChainMaxTerms; --j) {
    step /= step_ratio(j - 1);
    tail = start.rises ? tail - step : tail + step;
    weight /= weight_ratio(j - 1);
    if (!(tail > 0) || !(weight > 0)) break;
    const long double term = weight * tail;
    sum += term;
    if (j == 1) break;
    if (done(start.rises ? term : weight, 1 / weight_ratio(j - 2))) break;
  }
  return sum;
}

// The mode of weights whose ratio falls with j: the first j whose ratio is
// below 1, searched from a guess.
template <typename WeightRatio>
long weights_mode(const WeightRatio& weight_ratio, double guess) {
  long j = guess > 0 ? static_cast<long>(std::floor(guess)) : 0;
  while (j > 0 && weight_ratio(j - 1) < 1) --j;
  while (weight_ratio(j) >= 1) ++j;
  return j;
}

}  // namespace bonferroni::power
