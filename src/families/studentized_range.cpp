#include "families/studentized_range.hpp"

#include <cmath>
#include <numbers>

#include "exact/p_values.hpp"
#include "exact/quantiles.hpp"
#include "families/chi_scale.hpp"
#include "families/range_tail.hpp"
#include "families/upper_tail_root.hpp"

namespace bonferroni::families {
namespace {

TailAndDensity tail_and_density(const RangeTail& range, double q, double df, double tolerance) {
  if (std::isinf(df)) return range(q, tolerance);
  const Peak peak = chi_scale_peak(range, q, df);
  // The inner rule centred once, for the w at the outer peak.
  RangeTailAt inner(range, range.centre_for(q * std::exp(peak.centre)));
  return chi_scale_average(inner, q, df, peak, tolerance);
}

}  // namespace

double tukey_upper_tail(double q, int k, double df) {
  if (!(q > 0)) return 1;
  if (k == 2) return exact::p_value_t(df, q / std::numbers::sqrt2, 2);
  return static_cast<double>(tail_and_density(RangeTail(k), q, df, kFull).tail);
}

double tukey_quantile(double alpha, int k, double df) {
  if (k == 2) return exact::critical_t(df, alpha, 2) * std::numbers::sqrt2;
  // Bonferroni's bound over the k (k - 1) / 2 pairs starts the search: above
  // the root, and within a few per cent of it for small alpha.
  const double pairs = k * (k - 1) / 2.0;
  const double start = std::numbers::sqrt2 * exact::critical_t(df, std::min(alpha / pairs, 0.5), 2);
  const RangeTail range(k);
  return upper_tail_root([&](double q, double tolerance) { return tail_and_density(range, q, df, tolerance); }, alpha,
                         start);
}

}  // namespace bonferroni::families
