// The cubic smoothing spline that estimates the proportion of true nulls from
// its values over a grid of lambdas: R's smooth.spline(x, y, df = df) with
// unit weights, fewer than 50 distinct x (a knot at each) and the smoothing
// parameter searched for as R searches for it.
#pragma once

#include <span>
#include <vector>

namespace bonferroni::adjust {

struct SmoothingSplineFit {
  std::vector<double> fitted;  // the spline at each x
  double spar;                 // the smoothing parameter found, R's `spar`
  double df;                   // the trace of the smoother at the last fit computed
};

// `x` strictly ascending (at least 4), `y` as many, 1 < df <= x.size().
SmoothingSplineFit fit_smoothing_spline(std::span<const double> x, std::span<const double> y, double df);

}  // namespace bonferroni::adjust
