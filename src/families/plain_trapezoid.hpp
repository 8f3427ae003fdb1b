// Integrals over the whole line of integrands that are entire and fall like a
// Gaussian at both ends (the range's inner integrals over z): the plain
// trapezoid rule, z = centre + i h, no map. For an f analytic in the strip
// |Im z| < d the rule's error is at most 2 M(d) / (e^(2 pi d / h) - 1), M the
// integral of |f| along the strip's edges; an entire f growing off the axis at
// most like e^(c y^2) allows every d, and the best one leaves an error of
// about exp(-pi^2 / (c h^2)): halving the step raises the error to about its
// fourth power. So two steps whose difference (the coarser one's error),
// squared, is below the error asked leave the finer one far below it. The sinh
// map (double_exponential.hpp) would crowd the nodes about the peak and narrow
// the strip; here a Gaussian takes about half its nodes for a double's digits.
// The nodes are taken in one fixed order, so the same inputs give the same bits
// on every run and thread.
#pragma once

#include <cmath>
#include <cstddef>

#include "families/double_exponential.hpp"

namespace bonferroni::families {

// Halvings after the first step where full precision is asked, and one more
// where a rough result starts from twice the step; `index` below counts
// nodes of the finest step.
inline constexpr int kPlainHalvings = 3;
inline constexpr int kPlainFinest = 1 << kPlainHalvings;
// How far the walk may go each side, in widths of the integrand (past 16 no
// Gaussian has anything left); it ends sooner, at the first node beyond the
// second whose term is negligible (double_exponential.hpp).
inline constexpr int kPlainReach = 16;

// The number of finest-step nodes from the centre out to the reach, each side.
inline constexpr int plain_nodes_each_side(double step, double width) {
  return kPlainFinest * static_cast<int>(kPlainReach * width / step + 1);
}

// The integral of f(z, index, density) dz over the line, centred near the
// integrand's peak, with `step` the first step where full precision is asked
// and `width` the integrand's width; f gives a TailAndDensity, `index`
// numbers the node on the finest step (the same index of another integral with
// the same centre and step is the same z), and `density` says whether the
// density is wanted there: it is summed on the first step's nodes and the
// first halving's alone. Its integrand is sharper than the tail's where w is
// small (d^(k-2) is then about (w phi)^(k-2)), so it takes the finer step,
// and a root search's steps need it to about the square root of the tail's
// precision, which that step gives. The rule converges on the tail to
// `tolerance`, relative.
template <typename Integrand>
TailAndDensity integrate_plain(const Integrand& f, double centre, double step, double width, double tolerance) {
  const bool rough = tolerance >= kOneHalvingEnough;
  int stride = rough ? 2 * kPlainFinest : kPlainFinest;  // the step, in finest steps
  const double finest = step / kPlainFinest;
  const int reach = plain_nodes_each_side(step, width);
  const auto term = [&](int i, bool density) { return f(centre + i * finest, i, density); };
  TailAndDensity sum = term(0, true);
  // The walk out on the first step's nodes, each side until its terms are negligible.
  int right = 0;
  int left = 0;
  for (int side = 1; side >= -1; side -= 2) {
    int& last = side > 0 ? right : left;
    for (int j = 1; j * stride <= reach; ++j) {
      const TailAndDensity t = term(side * j * stride, true);
      sum += t;
      last = j * stride;
      if (j >= 2 && negligible_beside(t, sum, tolerance)) break;
    }
  }
  TailAndDensity estimate = scaled(sum, stride * finest);
  for (int level = 1; level <= (rough ? kPlainHalvings + 1 : kPlainHalvings); ++level) {
    stride /= 2;
    // The new nodes, odd multiples of the new step, between the walk's ends.
    const bool with_density = level == 1;
    for (int i = -left + stride; i < right; i += 2 * stride) sum += term(i, with_density);
    const long double finer = sum.tail * (stride * finest);
    const long double change = finer - estimate.tail;
    estimate.tail = finer;
    if (with_density) estimate.density = sum.density * (stride * finest);
    if (change * change <= tolerance * finer * finer) break;
  }
  return estimate;
}

}  // namespace bonferroni::families
