// The standard normal's pieces as the integrands need them: each tail from
// erfc on its own side, so a probability near 1 is 1 less a small tail
// computed to its relative precision, and the log of one near 1 comes from
// log1p of that tail.
#pragma once

#include <cmath>
#include <numbers>

namespace bonferroni::families {

inline constexpr double kInverseRootTwo = 0.70710678118654752440;

inline double normal_density(double z) { return std::exp(-z * z / 2) * (std::numbers::inv_sqrtpi / std::numbers::sqrt2); }

// Phi(z) as {value, log value, 1 - value}, each to its relative precision
// (the last only where it is at most 1/2, else 1 - value).
struct NormalCdf {
  double value;
  double log_value;
  double upper;
};

inline NormalCdf normal_cdf(double z) {
  if (z > 0) {
    const double upper = std::erfc(z * kInverseRootTwo) / 2;
    return {1 - upper, std::log1p(-upper), upper};
  }
  const double value = std::erfc(-z * kInverseRootTwo) / 2;
  return {value, std::log(value), 1 - value};
}

}  // namespace bonferroni::families
