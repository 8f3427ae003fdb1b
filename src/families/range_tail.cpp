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

// x^n for n >= 0 by squaring: a few products where pow would cost more than
// the rest of the node. Its few roundings matter little: d^(k-1) enters the
// tail only where d < a / 2, so scaled by 2^(1-k) against the result, and
// d^(k-2) only the density, which the root search needs to a few digits.
double integer_power(double x, int n) {
  double result = 1;
  for (double factor = x; n > 0; n >>= 1, factor *= factor) {
    if (n & 1) result *= factor;
  }
  return result;
}

// The two integrands at z for w, from what depends on z alone: phi(z),
// a = Phi(z) (and 1 - a where z > 0), a^(k-1).
TailAndDensity at_node(int k, double w, double z, double phi, double a, double a_upper, double power_a) {
  if (phi == 0) return {};
  // b = Phi(z - w) and d = a - b, from the two upper tails where both lie
  // above the middle.
  const double shifted = z - w;
  double b = 0;
  double d = 0;
  if (shifted > 0) {
    const double b_upper = std::erfc(shifted * kInverseRootTwo) / 2;
    b = 1 - b_upper;
    d = b_upper - a_upper;
  } else {
    b = std::erfc(-shifted * kInverseRootTwo) / 2;
    d = a - b;
  }
  const double power_d = integer_power(d, k - 2);
  const double difference =
      b <= a / 2 ? -power_a * std::expm1((k - 1) * std::log1p(-b / a)) : power_a - power_d * d;
  const double density = (k - 1) * normal_density(shifted) * power_d;
  return {static_cast<long double>(k) * phi * difference, static_cast<long double>(k) * phi * density};
}

}  // namespace

RangeTail::RangeTail(int k) : k_(k), mode_of_largest_(mode_of_largest(k)) {}

double RangeTail::centre_for(double w) const { return std::max(w / 2, mode_of_largest_); }

TailAndDensity RangeTail::operator()(double w, double tolerance) const {
  if (!(w > 0)) return {1, 0};
  const int k = k_;
  return integrate_line(
      [&](double z, int, long double) {
        const NormalCdf a = normal_cdf(z);
        return at_node(k, w, z, normal_density(z), a.value, a.upper, std::exp((k - 1) * a.log_value));
      },
      centre_for(w), kWidth, tolerance);
}

RangeTailAt::RangeTailAt(const RangeTail& range, double centre)
    : k_(range.groups()), centre_(centre), nodes_(2 * kNodeTable + 1) {}

const RangeTailAt::Node& RangeTailAt::node(double z, int index) {
  Node& kept = nodes_[static_cast<std::size_t>(index + kNodeTable)];
  if (!kept.known) {
    const NormalCdf a = normal_cdf(z);
    kept = {true, z, normal_density(z), a.value, a.upper, std::exp((k_ - 1) * a.log_value)};
  }
  return kept;
}

TailAndDensity RangeTailAt::operator()(double w, double tolerance) {
  if (!(w > 0)) return {1, 0};
  return integrate_line(
      [&](double z, int index, long double) {
        const Node& at = node(z, index);
        return at_node(k_, w, at.z, at.phi, at.a, at.a_upper, at.power_a);
      },
      centre_, kWidth, tolerance);
}

}  // namespace bonferroni::families
