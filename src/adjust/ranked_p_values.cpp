/*
 * Input p-values are validated and counted on construction, sorted at the first request for the
 * ranking, and passed to the procedure that the chosen method needs. The adaptive methods call
 * back into adjust for their Benjamini-Hochberg pass, so they share the one cached ranking. NaN
 * marks a missing p-value: it is neither counted nor ranked, and its place in the output stays
 * NaN.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "adjust/adjust.hpp"
#include "adjust/procedures.hpp"
#include "adjust/q_values.hpp"
#include "adjust/ranking.hpp"

namespace bonferroni::adjust {

void check_p_value(double value, PScale scale) {
  const double lowest = scale == PScale::kProbability ? 0.0 : -std::numeric_limits<double>::infinity();
  const double highest = scale == PScale::kProbability ? 1.0 : 0.0;
  // The negated form refuses NaN as well, so callers must skip missing values first. Minus
  // infinity is accepted on the log scale as the log of zero.
  if (!(value >= lowest && value <= highest)) {
    throw std::invalid_argument(scale == PScale::kProbability ? "a p-value lies outside [0, 1]"
                                                              : "the log of a p-value lies above 0");
  }
}

RankedPValues::RankedPValues(std::span<const double> p, std::size_t tests, PScale scale) : p_(p), scale_(scale) {
  // The ranking stores each position in 32 bits.
  if (p.size() > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("too many p-values");
  for (double value : p) {
    if (std::isnan(value)) continue;
    check_p_value(value, scale);
    ++present_;
  }
  if (tests != 0 && tests < present_) throw std::invalid_argument("fewer tests than p-values");
  // Zero tests means as many as there are p-values present; a larger number makes the correction
  // stricter.
  tests_ = tests == 0 ? present_ : tests;
}

std::span<const RankedPValues::Ranked> RankedPValues::ranked() const {
  // Concurrent first callers wait for a single sort. Bonferroni and Šidák work on the given order
  // and never trigger it.
  std::call_once(ranking_, [this] {
    ranked_.reserve(present_);
    for (std::size_t i = 0; i < p_.size(); ++i) {
      // Adding 0 turns -0 into +0, so that the two rank as one.
      if (!std::isnan(p_[i])) ranked_.push_back({p_[i] + 0.0, static_cast<std::uint32_t>(i)});
    }
    sort_by_p_value(ranked_);
  });
  return ranked_;
}

AdaptiveEstimate RankedPValues::adjust(Method method, std::span<double> out, const AdaptiveSettings& settings) const {
  if (out.size() != p_.size()) throw std::invalid_argument("the answer's size is not the p-values'");
  AdaptiveEstimate estimate;
  switch (method) {
    case Method::kQValue:
      estimate.pi0 = estimate_pi0(*this, settings.pi0);
      q_values(*this, estimate.pi0.pi0, out);
      return estimate;
    case Method::kTwoStage:
      estimate.first_stage = two_stage_adjusted(*this, settings.alpha, out);
      return estimate;
    default:
      break;
  }
  // The procedures write no place whose p-value is missing, so the NaN must be filled in
  // beforehand.
  std::fill(out.begin(), out.end(), std::numeric_limits<double>::quiet_NaN());
  adjust_p_values(*this, static_cast<double>(tests_), method, out);
  return estimate;
}

std::vector<double> adjusted_p_values(std::span<const double> p, Method method, std::size_t tests, PScale scale) {
  std::vector<double> out(p.size());
  RankedPValues(p, tests, scale).adjust(method, out);
  return out;
}

}  // namespace bonferroni::adjust
