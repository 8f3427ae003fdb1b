/*
 * Turns a design, effect and n into the parameters of its noncentral distribution, and gives the
 * smallest n to try.
 */
#include "power/design.hpp"

#include <cmath>

namespace bonferroni::power {
namespace {

// The second group's size, ceil(ratio n), where a product a rounding above a
// whole number (0.1 * 30) counts as that number.
double second_group(double ratio, double n) {
  const double product = ratio * n;
  const double nearest = std::round(product);
  // The tolerance is relative: 3.2 goes up to 4, and a product under one half has nearest 0, hence
  // no tolerance, and goes up to 1.
  return std::fabs(product - nearest) <= 1e-9 * nearest ? nearest : std::ceil(product);
}

}  // namespace

Noncentral noncentral(const Design& design, double effect, double n) {
  switch (design.test) {
    case Test::kT:
      if (design.t_design == TDesign::kTwoSample) {
        const double n2 = second_group(design.ratio, n);
        return {n + n2 - 2, 0, effect * std::sqrt(n * n2 / (n + n2))};
      }
      return {n - 1, 0, effect * std::sqrt(n)};
    case Test::kZ:
      return {0, 0, effect * std::sqrt(n)};
    case Test::kF:
      // Three groups of 10 at effect 0.25 give df 2 and 27 and lambda 30 * 0.0625 = 1.875. The
      // general F below takes its effect already squared.
      if (design.groups > 0) return {design.groups - 1, design.groups * (n - 1), design.groups * n * effect * effect};
      return {design.df1, n - design.df1 - 1, effect * n};
    case Test::kChiSquare:
      return {design.df1, 0, effect * effect * n};
    case Test::kR:
      return {n - 2, 0, effect};
  }
  return {};
}

double smallest_n(const Design& design) {
  switch (design.test) {
    case Test::kT:
      return 2;
    case Test::kZ:
    case Test::kChiSquare:
      return 1;
    case Test::kF:
      // At df1 + 2 the general F's df2 is exactly 1.
      return design.groups > 0 ? 2 : design.df1 + 2;
    case Test::kR:
      return 3;
  }
  return 1;
}

}  // namespace bonferroni::power
