/*
 * Counts a stream of p-values and keeps only those at or below the threshold; the kept ones are
 * later ranked among the full number of tests. On the probability scale with threshold 0.05,
 * Bonferroni on 0.01, 0.2 and 0.04 keeps two of three: 0.03 is exact, 0.12 is above the threshold.
 */
#include "adjust/threshold.hpp"

#include <cmath>
#include <stdexcept>

namespace bonferroni::adjust {

ThresholdAdjustment::ThresholdAdjustment(double threshold, PScale scale) : threshold_(threshold), scale_(scale) {}

void ThresholdAdjustment::add(double p, std::uint64_t row) {
  if (std::isnan(p)) return;
  check_p_value(p, scale_);
  // Counted only after the check, so a refused value leaves the count and the kept vectors
  // unchanged.
  ++counted_;
  if (p <= threshold_) {
    kept_p_.push_back(p);
    kept_rows_.push_back(row);
  }
}

std::vector<ThresholdAdjustment::Answer> ThresholdAdjustment::answers(Method method, std::uint64_t tests) const {
  if (tests != 0 && tests < counted_) throw std::invalid_argument("fewer tests than p-values");
  if (info(method).adaptive) throw std::invalid_argument("an adaptive method has no bound at a threshold");
  const std::size_t m = static_cast<std::size_t>(tests == 0 ? counted_ : tests);
  const RankedPValues ranking(kept_p_, m, scale_);
  std::vector<double> values(kept_p_.size());
  std::vector<double> upper;
  if (method == Method::kHommel) {
    ranking.adjust(Method::kBenjaminiHochberg, values);
    upper.resize(kept_p_.size());
    ranking.adjust(Method::kHochberg, upper);
  } else {
    ranking.adjust(method, values);
  }
  std::vector<Answer> out(kept_p_.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    Answer& answer = out[i];
    answer = {kept_rows_[i], kept_p_[i], Standing::kExact, values[i], values[i]};
    // For Hommel this is the lower bound, so exceeding the threshold already settles the standing.
    if (values[i] > threshold_) {
      answer.standing = Standing::kAboveThreshold;
    } else if (method == Method::kHommel) {
      answer.standing = Standing::kBetween;
      answer.upper = upper[i];
    }
  }
  return out;
}

}  // namespace bonferroni::adjust
