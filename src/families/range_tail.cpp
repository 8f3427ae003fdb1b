#include "families/range_tail.hpp"

#include <algorithm>
#include <cmath>

#include "families/normal_pieces.hpp"

namespace bonferroni::families {
namespace {

// The largest of k normals has the density k phi Phi^(k-1), whose peak solves
// z Phi(z) = (k - 1) phi(z): bisection, the left side growing and the right
// falling for z > 0.
double mode_of_largest(int k) {
  double low = 0;
  double high = 6;
  for (int step = 0; step < 60; ++step) {
    const double z = (low + high) / 2;
    (z * normal_cdf(z).value < (k - 1) * normal_density(z) ? low : high) = z;
  }
  return (low + high) / 2;
}

// The integrand's width in z: 1 / sqrt 2 where w is large, narrower for many
// groups; the double-exponential rule forgives a factor of two either way.
constexpr double kWidth = 0.6;

}  // namespace

RangeTail::RangeTail(int k) : k_(k), mode_of_largest_(mode_of_largest(k)) {}

TailAndDensity RangeTail::operator()(double w, double tolerance) const {
  const int k = k_;
  if (!(w > 0)) return {1, 0};
  const auto integrand = [&](double z) -> TailAndDensity {
    const double phi = normal_density(z);
    if (phi == 0) return {};
    const NormalCdf a = normal_cdf(z);
    const NormalCdf b = normal_cdf(z - w);
    // a - b from the two upper tails where both lie above the middle.
    const double d = z - w > 0 ? b.upper - a.upper : a.value - b.value;
    const double power_a = std::exp((k - 1) * a.log_value);
    double difference = 0;
    if (b.value <= a.value / 2) {
      difference = -power_a * std::expm1((k - 1) * std::log1p(-b.value / a.value));
    } else {
      difference = power_a - std::pow(d, k - 1);
    }
    const double density = (k - 1) * normal_density(z - w) * std::pow(d, k - 2);
    return {static_cast<long double>(k) * phi * difference, static_cast<long double>(k) * phi * density};
  };
  return integrate_line(integrand, std::max(w / 2, mode_of_largest_), kWidth, tolerance);
}

}  // namespace bonferroni::families
