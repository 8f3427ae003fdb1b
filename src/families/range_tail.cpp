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

// The integrand's width in z: 1 / sqrt 2 where w is large, about 1 where it is
// small; narrower for many groups, but never wider.
constexpr double kWidth = 1;

// The first step that gives a double's digits after one halving (the errors
// found for k 3, 10 and 100 and w from 0.3 to 12 at steps from 1 to 0.1: the
// larger the k, the sharper the largest normal's peak and the faster the
// integrand grows off the axis).
double full_precision_step(int k) { return 0.8 * std::pow(k, -0.3); }

// x^n for n >= 0 by squaring: a few products where pow would cost more than
// the rest of the node. Its few roundings matter little: d^(k-1) enters the
// tail only where it is at most half of a^(k-1), and d^(k-2) the density,
// which the root search needs to a few digits. A factor below 2^-511 would
// square into the subnormals, a hundred times slower than a product, and the
// power is then below 2^-1022: it counts as 0, weighing nothing beside a
// tail (a tail that small comes from a large w, whose mass lies where a is
// near 1).
double integer_power(double x, int n) {
  double result = 1;
  for (double factor = x;; factor *= factor) {
    if (n & 1) result *= factor;
    n >>= 1;
    if (n == 0) return result;
    if (factor < 0x1p-511) return 0;
  }
}

// 1 - (1 - x)^n for 0 <= x <= 1, where (1 - x)^n > 1/2 and a plain
// difference would lose digits: for n x of 1/8 or less by the binomial series,
// whose terms fall at least sixteenfold (a few products, where log1p and
// expm1 would cost more than the rest of the node), beyond it through them.
double lost_share(double x, int n) {
  if (n * x > 0.125) return -std::expm1(n * std::log1p(-x));
  double term = n * x;
  double sum = 0;
  for (int j = 1; j <= n && term != 0; ++j) {
    sum += term;
    if (std::fabs(term) <= 0x1p-56 * sum) break;
    term *= -(n - j) * x / (j + 1);
  }
  return sum;
}

// The two integrands at z for w (the density only where `with_density`),
// from what depends on z alone: phi(z), a = Phi(z) (and 1 - a where z > 0),
// a^(k-1).
TailAndDensity at_node(int k, double w, bool with_density, double z, double phi, double a, double a_upper,
                       double power_a) {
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
  // d^(k-1) at most half of a^(k-1): the plain difference loses at most one bit.
  const double last_power = power_d * d;
  const double difference = last_power <= power_a / 2 ? power_a - last_power : power_a * lost_share(b / a, k - 1);
  const double density = with_density ? (k - 1) * normal_density(shifted) * power_d : 0;
  return {static_cast<long double>(k) * phi * difference, static_cast<long double>(k) * phi * density};
}

}  // namespace

RangeTail::RangeTail(int k) : k_(k), mode_of_largest_(mode_of_largest(k)), step_(full_precision_step(k)) {}

double RangeTail::centre_for(double w) const { return std::max(w / 2, mode_of_largest_); }

TailAndDensity RangeTail::operator()(double w, double tolerance) const {
  if (!(w > 0)) return {1, 0};
  const int k = k_;
  return integrate_plain(
      [&](double z, int, bool with_density) {
        const NormalCdf a = normal_cdf(z);
        return at_node(k, w, with_density, z, normal_density(z), a.value, a.upper,
                       std::exp((k - 1) * a.log_value));
      },
      centre_for(w), step_, kWidth, tolerance);
}

RangeTailAt::RangeTailAt(const RangeTail& range, double centre)
    : k_(range.groups()),
      centre_(centre),
      step_(range.first_step()),
      each_side_(plain_nodes_each_side(step_, kWidth)),
      nodes_(static_cast<std::size_t>(2 * each_side_ + 1)) {}

const RangeTailAt::Node& RangeTailAt::node(double z, int index) {
  Node& kept = nodes_[static_cast<std::size_t>(index + each_side_)];
  if (!kept.known) {
    const NormalCdf a = normal_cdf(z);
    kept = {true, z, normal_density(z), a.value, a.upper, std::exp((k_ - 1) * a.log_value)};
  }
  return kept;
}

TailAndDensity RangeTailAt::operator()(double w, double tolerance) {
  if (!(w > 0)) return {1, 0};
  return integrate_plain(
      [&](double z, int index, bool with_density) {
        const Node& at = node(z, index);
        return at_node(k_, w, with_density, at.z, at.phi, at.a, at.a_upper, at.power_a);
      },
      centre_, step_, kWidth, tolerance);
}

}  // namespace bonferroni::families
