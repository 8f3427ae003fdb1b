/*
 * Two adaptive adjustments are built on Benjamini-Hochberg: each has the ranking write those
 * adjusted values into the output, then rescales them in place. The q-values are scaled by pi0,
 * which the caller estimates beforehand from counts of p-values at or above one lambda or a grid
 * of them. The two-stage method takes its factor from the number of first-stage rejections. On the
 * log scale thresholds become logs and factors are added instead of multiplied.
 */
#include "adjust/q_values.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "adjust/smoothing_spline.hpp"

namespace bonferroni::adjust {
namespace {

constexpr std::size_t kGrid = 19;

// R's seq(0.05, 0.95, 0.05): from + i by, capped at to.
std::array<double, kGrid> lambda_grid() {
  // The sum for the last point may round to just above 0.95, hence the cap.
  std::array<double, kGrid> grid{};
  for (std::size_t i = 0; i < kGrid; ++i) grid[i] = std::min(0.05 + static_cast<double>(i) * 0.05, 0.95);
  return grid;
}

// The count of tests whose p-value is at least lambda, the tests without a
// p-value (ones) among them.
double at_or_above(const RankedPValues& ranking, double lambda) {
  // The ranking is ascending, so a binary search finds the first p-value not below lambda and the
  // rest of the range is the count. With p-values 0.01, 0.5 and 0.8, 5 tests and lambda 0.5, that
  // is 2 ranked plus 2 without a p-value, 4 in all.
  const auto ranked = ranking.ranked();
  const double bound = ranking.scale() == PScale::kNaturalLog ? std::log(lambda) : lambda;
  const auto first = std::lower_bound(ranked.begin(), ranked.end(), bound,
                                      [](const RankedPValues::Ranked& r, double value) { return r.p < value; });
  return static_cast<double>(ranked.end() - first) + static_cast<double>(ranking.tests() - ranking.present());
}

// R's quantile(x, 0.1) of its default type 7.
double tenth_quantile(std::array<double, kGrid> x) {
  std::sort(x.begin(), x.end());
  // A one-based position, 1 + 18 * 0.1 = 2.8 for 19 values: the result is 0.2 of the second
  // smallest plus 0.8 of the third. The subscripts below subtract 1 for that reason.
  const double index = 1 + static_cast<double>(kGrid - 1) * 0.1;
  const double lo = std::floor(index);
  const double h = index - lo;
  const double low = x[static_cast<std::size_t>(lo) - 1];
  const double high = x[static_cast<std::size_t>(std::ceil(index)) - 1];
  return high != low ? (1 - h) * low + h * high : low;
}

// Robinson's closed form of the bootstrap's mean squared error at each
// lambda; the least pi0 among the lambdas of least error.
double bootstrap_pi0(const std::array<double, kGrid>& lambda, const std::array<double, kGrid>& counts,
                     const std::array<double, kGrid>& pi0, double m) {
  const double floor_pi0 = tenth_quantile(pi0);
  std::array<double, kGrid> mse{};
  for (std::size_t i = 0; i < kGrid; ++i) {
    const double rest = 1 - lambda[i];
    // A variance term plus the squared distance from the low quantile, which stands in for the
    // unknown true pi0.
    mse[i] = (counts[i] / (m * m * (rest * rest))) * (1 - counts[i] / m) +
             (pi0[i] - floor_pi0) * (pi0[i] - floor_pi0);
  }
  const double least = *std::min_element(mse.begin(), mse.end());
  double chosen = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < kGrid; ++i) {
    if (mse[i] == least) chosen = std::min(chosen, pi0[i]);
  }
  return chosen;
}

}  // namespace

// Where no estimate can be made, the result returns early with pi0 left at its default and the
// reason in fallback.
Pi0Estimate estimate_pi0(const RankedPValues& ranking, Pi0Choice choice) {
  // Written as a negated range test so that a NaN lambda is refused too; lambda 1 would divide by
  // zero below.
  if (choice.method == Pi0Method::kFixedLambda && !(choice.lambda >= 0 && choice.lambda < 1)) {
    throw std::invalid_argument("lambda lies outside [0, 1)");
  }
  Pi0Estimate estimate;
  if (ranking.tests() == 0) return estimate;
  const double m = static_cast<double>(ranking.tests());
  const double largest = ranking.ranked().empty() ? 1.0 : ranking.ranked().back().p;
  const double largest_p = ranking.scale() == PScale::kNaturalLog ? std::exp(largest) : largest;
  // Tests without a p-value count as ones, so a single one of them makes the largest p-value 1.
  estimate.largest_p = ranking.tests() > ranking.present() ? 1.0 : largest_p;

  double pi0 = 0;
  if (choice.method == Pi0Method::kFixedLambda) {
    // R's mean of the logical vector, summed in long double.
    const double share = static_cast<double>(static_cast<long double>(at_or_above(ranking, choice.lambda)) / m);
    // With 10 tests and 4 p-values at or above lambda 0.5, this is 0.4 / 0.5 = 0.8.
    pi0 = share / (1 - choice.lambda);
  } else {
    const std::array<double, kGrid> lambda = lambda_grid();
    // With nothing at or above the last grid point its count would be zero, and the curve would
    // have no support at the end where the smoother is read.
    if (estimate.largest_p < lambda.back()) {
      estimate.fallback = Pi0Fallback::kTruncated;
      return estimate;
    }
    std::array<double, kGrid> counts{};
    std::array<double, kGrid> by_lambda{};
    for (std::size_t i = 0; i < kGrid; ++i) {
      counts[i] = at_or_above(ranking, lambda[i]);
      by_lambda[i] = counts[i] / (m * (1 - lambda[i]));
    }
    // The smoother takes the fitted curve's value at the largest lambda, with 3 degrees of
    // freedom.
    pi0 = choice.method == Pi0Method::kSmoother ? fit_smoothing_spline(lambda, by_lambda, 3).fitted.back()
                                                 : bootstrap_pi0(lambda, counts, by_lambda, m);
  }
  // The fitted curve can dip to zero or below; the negated test also catches NaN.
  if (!(pi0 > 0)) {
    estimate.fallback = Pi0Fallback::kNotPositive;
    return estimate;
  }
  // A surplus of large p-values pushes the ratio above 1, which no proportion can be.
  estimate.pi0 = std::min(pi0, 1.0);
  return estimate;
}

void q_values(const RankedPValues& ranking, double pi0, std::span<double> out) {
  ranking.adjust(Method::kBenjaminiHochberg, out);
  if (ranking.scale() == PScale::kNaturalLog) {
    const double log_pi0 = std::log(pi0);
    // NaN stays NaN under the addition, and with pi0 at most 1 its log is not positive, so no cap
    // is needed.
    for (double& value : out) value += log_pi0;
  } else {
    for (double& value : out) value *= pi0;
  }
}

// With alpha 0.05 the first stage tests at 0.05 / 1.05, about 0.0476. If 4 of 10 tests pass, each
// value is multiplied by 0.6 * 1.05 = 0.63, so 0.05 becomes 0.0315.
std::size_t two_stage_adjusted(const RankedPValues& ranking, double alpha, std::span<double> out) {
  ranking.adjust(Method::kBenjaminiHochberg, out);
  const bool logs = ranking.scale() == PScale::kNaturalLog;
  const double first_alpha = alpha / (1 + alpha);
  const double first_bound = logs ? std::log(first_alpha) : first_alpha;
  std::size_t first = 0;
  // The count must be finished before the loop below overwrites the first-stage values.
  for (const double value : out) first += rejected(value, first_bound) ? 1 : 0;
  const std::size_t m = ranking.tests();
  // If every test were rejected the share would be zero and would wipe out all the values, so it
  // stays 1.
  const double share = first == 0 || first == m ? 1.0 : static_cast<double>(m - first) / static_cast<double>(m);
  const double log_factor = std::log(share) + std::log1p(alpha);
  for (double& value : out) {
    if (std::isnan(value)) continue;
    if (logs) {
      // Zero is ln 1, the same cap as on the probability scale.
      value = std::min(0.0, value + log_factor);
      continue;
    }
    value = std::min(1.0, value * share * (1 + alpha));
  }
  return first;
}

}  // namespace bonferroni::adjust
