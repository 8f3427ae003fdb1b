#include "families/studentized_range.hpp"

#include <cmath>
#include <numbers>
#include <optional>

#include "exact/p_values.hpp"
#include "exact/quantiles.hpp"
#include "families/chi_scale.hpp"
#include "families/range_tail.hpp"
#include "families/upper_tail_root.hpp"

namespace bonferroni::families {
namespace {

// The tails and densities of one root search (or the one tail), the outer
// peak kept while it serves, and with it the inner rule's centre, once for the
// w at the outer peak, and the nodes that rule keeps.
class Tails {
 public:
  Tails(int k, double df) : range_(k), df_(df) {}

  TailAndDensity operator()(double q, double tolerance) {
    if (std::isinf(df_)) return range_(q, tolerance);
    if (peak_.find_for(range_, q, df_)) {
      inner_.emplace(range_, range_.centre_for(peak_.found_at() * std::exp(peak_.peak().centre)));
    }
    return chi_scale_average(*inner_, q, df_, peak_.peak(), tolerance);
  }

 private:
  RangeTail range_;
  double df_;
  NearbyPeak peak_;
  std::optional<RangeTailAt> inner_;
};

}  // namespace

double tukey_upper_tail(double q, int k, double df) {
  if (!(q > 0)) return 1;
  if (k == 2) return exact::p_value_t(df, q / std::numbers::sqrt2, 2);
  return static_cast<double>(Tails(k, df)(q, kFull).tail);
}

double tukey_quantile(double alpha, int k, double df) {
  if (k == 2) return exact::critical_t(df, alpha, 2) * std::numbers::sqrt2;
  // Bonferroni's bound over the k (k - 1) / 2 pairs starts the search: above
  // the root, and within a few per cent of it for small alpha.
  const double pairs = k * (k - 1) / 2.0;
  const double start = std::numbers::sqrt2 * exact::critical_t(df, std::min(alpha / pairs, 0.5), 2);
  Tails tails(k, df);
  return upper_tail_root(tails, alpha, start);
}

}  // namespace bonferroni::families
