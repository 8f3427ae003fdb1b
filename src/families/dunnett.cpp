#include "families/dunnett.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "exact/p_values.hpp"
#include "exact/quantiles.hpp"
#include "families/chi_scale.hpp"
#include "families/normal_pieces.hpp"
#include "families/upper_tail_root.hpp"

namespace bonferroni::families {
namespace {

double upper_normal_tail(double z) { return std::erfc(z * kInverseRootTwo) / 2; }

// The tail and density with a known variance at x: the integrals over y of
// dunnett.hpp, the density being d/dx of the bracket,
//   sum_i e_i'(x) prod_{j != i} (1 - e_j).
class KnownVariance {
 public:
  KnownVariance(const DunnettDesign& design, int tails) : design_(design), tails_(tails) {
    for (const auto& lambda : design.lambdas) largest_ = std::max(largest_, lambda.value);
  }

  TailAndDensity operator()(double x, double tolerance) const {
    if (tails_ == 1) {
      // Its peak lies near y = lambda x, where the treatment's share of the
      // excess is likeliest.
      return integrate_line([&](double y, long double) { return given(x, y); }, largest_ * x, 1, tolerance);
    }
    if (!(x > 0)) return {1, 0};
    // Even in y: twice the half line, taken in v = ln y so that y = 0 is no end.
    return scaled(integrate_line(
                      [&](double v, long double) {
                        const double y = std::exp(v);
                        return scaled(given(x, y), y);
                      },
                      std::log(std::max(largest_ * x, 0.5)), 0.5, tolerance),
                  2);
  }

 private:
  // phi(y) times the bracket and its slope, given Y = y.
  TailAndDensity given(double x, double y) const {
    const double phi = normal_density(y);
    if (phi == 0) return {};
    long double log_all_below = 0;
    // Each distinct lambda's tail e, its slope in x, and log(1 - e).
    struct Share {
      double tail;
      double slope;
      double log_below;
      int count;
    };
    Share shares[kMostGroups - 1];
    int used = 0;
    for (const auto& lambda : design_.lambdas) {
      const double r = lambda.complement;
      const double above = (x - lambda.value * y) / r;
      double tail = upper_normal_tail(above);
      double slope = normal_density(above) / r;
      if (tails_ == 2) {
        const double below = (x + lambda.value * y) / r;
        tail += upper_normal_tail(below);
        slope += normal_density(below) / r;
      }
      const double log_below = std::log1p(-std::min(tail, 1.0));
      log_all_below += lambda.count * static_cast<long double>(log_below);
      shares[used++] = {tail, slope, log_below, lambda.count};
    }
    long double density = 0;
    for (int i = 0; i < used; ++i) {
      if (!std::isfinite(shares[i].log_below)) continue;
      density += shares[i].count * shares[i].slope * std::exp(log_all_below - shares[i].log_below);
    }
    return {phi * -std::expm1(log_all_below), phi * density};
  }

  const DunnettDesign& design_;
  int tails_;
  double largest_ = 0;
};

// The tails and densities of one root search (or the one tail), the outer
// peak kept while it serves.
class Tails {
 public:
  Tails(const DunnettDesign& design, double df, int tails) : known_(design, tails), df_(df) {}

  TailAndDensity operator()(double c, double tolerance) {
    if (std::isinf(df_)) return known_(c, tolerance);
    // At c <= 0 (one-sided) the bracket lies between 1/2 and 1, so the chi
    // scale's own peak at u = 0, of width 1 / sqrt(2 df), is the integrand's.
    if (!(c > 0)) return chi_scale_average(known_, c, df_, Peak{0, 1 / std::sqrt(2 * df_)}, tolerance);
    peak_.find_for(known_, c, df_);
    return chi_scale_average(known_, c, df_, peak_.peak(), tolerance);
  }

 private:
  KnownVariance known_;
  double df_;
  NearbyPeak peak_;
};

}  // namespace

int DunnettDesign::comparisons() const {
  int total = 0;
  for (const auto& lambda : lambdas) total += lambda.count;
  return total;
}

DunnettDesign equal_sizes(int groups) { return {{{std::numbers::sqrt2 / 2, std::numbers::sqrt2 / 2, groups - 1}}}; }

DunnettDesign unequal_sizes(std::span<const double> sizes) {
  const double control = sizes.front();
  DunnettDesign design;
  for (const double size : sizes.subspan(1)) {
    const double value = std::sqrt(size / (size + control));
    const double complement = std::sqrt(control / (size + control));
    const auto same = std::find_if(design.lambdas.begin(), design.lambdas.end(),
                                   [&](const DunnettDesign::Lambda& lambda) { return lambda.value == value; });
    if (same != design.lambdas.end()) {
      ++same->count;
    } else {
      design.lambdas.push_back({value, complement, 1});
    }
  }
  return design;
}

double dunnett_upper_tail(double c, const DunnettDesign& design, double df, int tails) {
  if (design.comparisons() == 1) return exact::p_value_t(df, c, tails);
  if (tails == 2 && !(c > 0)) return 1;
  return static_cast<double>(Tails(design, df, tails)(c, kFull).tail);
}

double dunnett_quantile(double alpha, const DunnettDesign& design, double df, int tails) {
  const int comparisons = design.comparisons();
  if (comparisons == 1) return exact::critical_t(df, alpha, tails);
  // Bonferroni's bound over the comparisons starts the search, just above the root.
  const double start = exact::critical_t(df, alpha / comparisons, tails);
  Tails tail_at(design, df, tails);
  return upper_tail_root(tail_at, alpha, start);
}

}  // namespace bonferroni::families
