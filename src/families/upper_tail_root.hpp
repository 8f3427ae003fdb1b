// Quantiles by a root search on the upper tail: Newton's method on
// g(y) = ln P(e^y) - ln alpha, y = ln q, whose slope is -q density / P, each
// step less the error Newton's leaves, g'' d^2 / (2 g') for a step d, with
// g'' from the last two slopes (Chebyshev's method: the error then falls like
// its cube where it fell like its square). Both distributions here have tails
// close to a power of q (few df) or to exp(-c q^2) (many), so g is nearly
// straight in y and the steps converge fast from a start within a factor of
// two; a bracket kept on the way turns a step that leaves it into a bisection.
// A step from an error e leaves one of about e^2 or less, so the tail need
// only be good to about the square of the last change in ln q: the first
// steps take it rough (kRough), the following ones finer, and a double's
// precision (kFull) as soon as the next change is bound to be below 2^-27
// (the last one's square being below 2^-26). A step at full precision that
// changes ln q by less than 2^-27 ends the search, the error after it being of
// the order of the square of that change, below 1e-16. A bracket kept from one
// precision would mislead the next, so it starts again each time the
// precision grows. Each step starts from the double the tail is taken at, so
// that its rounding does not add to the root's.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include "families/double_exponential.hpp"

namespace bonferroni::families {

// tail_at(q, tolerance) gives the tail and density at q (it may keep what
// serves the next q).
template <typename TailAt>
double upper_tail_root(TailAt&& tail_at, double alpha, double start) {
  const long double target = std::log(static_cast<long double>(alpha));
  long double y = std::log(static_cast<long double>(start));
  long double low = -std::numeric_limits<long double>::infinity();
  long double high = std::numeric_limits<long double>::infinity();
  double tolerance = kRough;
  // The last point with a slope, for the curvature: its y, slope and the
  // precision its tail was taken to.
  bool has_last = false;
  long double last_y = 0;
  long double last_slope = 0;
  double last_tolerance = kRough;
  for (int step = 0; step < 100; ++step) {
    // The step starts from the q the tail is taken at, rounded to a double.
    const double q = static_cast<double>(std::exp(y));
    y = std::log(static_cast<long double>(q));
    const TailAndDensity at = tail_at(q, tolerance);
    if (!(at.tail > 0)) {
      high = y;
      y = std::isfinite(low) ? (low + y) / 2 : y - 1;
      continue;
    }
    const long double residual = std::log(at.tail) - target;
    (residual > 0 ? low : high) = y;
    const long double slope = -q * at.density / at.tail;
    long double next = slope < 0 ? y - residual / slope : (residual > 0 ? y + 1 : y - 1);
    // Newton's step d leaves an error of about g'' d^2 / (2 g'): taken off,
    // with g'' from this slope and the last point's, where the two points lie
    // far enough apart for the slopes' errors (about their tails' precision)
    // not to matter, and the correction is less than half the step.
    if (slope < 0 && has_last && std::fabs(y - last_y) >= 16 * std::max(last_tolerance, tolerance)) {
      const long double d = next - y;
      const long double correction = (slope - last_slope) / (y - last_y) * d * d / (2 * slope);
      if (std::fabs(correction) < std::fabs(d) / 2) next -= correction;
    }
    if (slope < 0) {
      has_last = true;
      last_y = y;
      last_slope = slope;
      last_tolerance = tolerance;
    }
    if (!(next > low && next < high)) {
      next = std::isfinite(low) && std::isfinite(high) ? (low + high) / 2 : (residual > 0 ? y + 1 : y - 1);
    }
    const long double change = std::fabs(next - y);
    y = next;
    if (tolerance == kFull && change < 0x1p-27L) break;
    // Once the next change is bound to be small enough to end the search
    // (about the square of this one), the next step asks full precision.
    const long double square = change * change;
    const double wanted = square < 0x1p-26L ? kFull : std::min(static_cast<double>(square / 64), kRough);
    if (wanted < tolerance) {
      tolerance = wanted;
      low = -std::numeric_limits<long double>::infinity();
      high = std::numeric_limits<long double>::infinity();
    }
  }
  return static_cast<double>(std::exp(y));
}

}  // namespace bonferroni::families
