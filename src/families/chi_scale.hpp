// Averages over the sample's standard deviation: a studentized statistic
// exceeds q when its normal-theory counterpart exceeds q s, where
// s = chi_df / sqrt(df) is the estimated standard deviation in units of the
// true one. So the upper tail with df degrees of freedom is
//   P(q) = int_0^inf f(s) T(q s) ds,   f(s) = C s^(df - 1) exp(-df s^2 / 2),
// T the tail with a known variance, and the density is int f(s) s t(q s) ds.
// The integral is taken in u = log s, where the integrand is smooth and
// single-peaked, by the double-exponential rule centred on its peak.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include "families/double_exponential.hpp"

namespace bonferroni::families {

// log(f(e^u) e^u), the density of log s, as ln C' + df (u - expm1(2u) / 2)
// with C' = C exp(-df / 2): the form keeps its digits near the peak at u = 0,
// where df is large and the two parts of the exponent nearly cancel.
class LogChiScale {
 public:
  explicit LogChiScale(double df);
  long double operator()(long double u) const;

 private:
  long double df_;
  long double log_constant_;
};

// Where the log of the integrand f(e^u) e^u T(q e^u) peaks, and the scale of
// the peak (1 / sqrt of minus the log's curvature there), found from the slope
// df (1 - e^(2u)) - w t(w) / T(w) at w = q e^u, which falls as u grows. The
// peak need only be near: the rule forgives a centre a scale or two off.
struct Peak {
  double centre;
  double scale;
};

template <typename Inner>
Peak chi_scale_peak(const Inner& inner, double q, double df) {
  // A tail that underflows lies far right of the peak: its slope counts as
  // steeply negative.
  const auto slope = [&](double u) {
    const double w = q * std::exp(u);
    const TailAndDensity at = inner(w, kRough);
    if (!(at.tail > 0)) return -std::numeric_limits<double>::infinity();
    return static_cast<double>(df * -std::expm1(2 * u) - w * at.density / at.tail);
  };
  // The slope is 0 or less at u = 0 and tends to df far to the left.
  double high = 0;
  double high_slope = slope(high);
  double low = -0.5;
  double low_slope = slope(low);
  while (low_slope <= 0 && low > -800) {
    high = low;
    high_slope = low_slope;
    low *= 2;
    low_slope = slope(low);
  }
  // Halving while a slope is infinite, then the secant inside the bracket,
  // to a small part of the peak's width.
  const double wanted = 1e-2 * std::min(1.0, 1 / std::sqrt(df));
  for (int step = 0; step < 60 && high - low > wanted; ++step) {
    const bool finite = std::isfinite(high_slope) && std::isfinite(low_slope);
    double u = finite ? (low * high_slope - high * low_slope) / (high_slope - low_slope) : (low + high) / 2;
    // Keep the secant's point off the bracket's ends, so the bracket shrinks.
    const double margin = (high - low) / 16;
    u = std::clamp(u, low + margin, high - margin);
    const double s = slope(u);
    if (s > 0) {
      low = u;
      low_slope = s;
    } else {
      high = u;
      high_slope = s;
    }
  }
  const double centre = (low + high) / 2;
  const double width = std::max(high - low, 1e-4 * wanted);
  const double curvature = (slope(centre - width) - slope(centre + width)) / (2 * width);
  const double scale = curvature > 0 && std::isfinite(curvature) ? 1 / std::sqrt(curvature) : wanted * 10;
  return {centre, std::clamp(scale, 1e-6, 2.0)};
}

// The peaks of one root search's tails: the peak moves by about as much as
// ln q does, so once the steps are small the peak found for one q serves the
// next ones, within a tenth of its scale in ln q (the rule forgives far more).
class NearbyPeak {
 public:
  // Finds the peak for q again unless the one kept serves; says whether it did.
  template <typename Inner>
  bool find_for(const Inner& inner, double q, double df) {
    if (found_ && std::fabs(std::log(q / found_at_)) <= 0.1 * peak_.scale) return false;
    peak_ = chi_scale_peak(inner, q, df);
    found_at_ = q;
    found_ = true;
    return true;
  }
  const Peak& peak() const { return peak_; }
  // The q the peak was found for.
  double found_at() const { return found_at_; }

 private:
  bool found_ = false;
  double found_at_ = 0;
  Peak peak_{0, 1};
};

// P(q) and its density for df degrees of freedom, from `inner(w, tolerance)`,
// the tail and density with a known variance at w, and the peak of the
// integrand; both rules work to `tolerance`.
template <typename Inner>
TailAndDensity chi_scale_average(Inner&& inner, double q, double df, const Peak& peak, double tolerance) {
  const LogChiScale log_weight(df);
  return integrate_line(
      [&](double u, long double share) {
        const double s = std::exp(u);
        const long double weight = std::exp(log_weight(u));
        // A node's error counts in proportion to its share of the sum.
        const double precision = share > 0 ? std::min(kRough, static_cast<double>(tolerance / share)) : kRough;
        const TailAndDensity at = inner(q * s, std::max(precision, tolerance));
        return TailAndDensity{weight * at.tail, weight * s * at.density};
      },
      peak.centre, peak.scale, tolerance);
}

}  // namespace bonferroni::families
