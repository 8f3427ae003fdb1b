#include <algorithm>
#include <cmath>
#include <limits>

#include "adjust/harmonic.hpp"
#include "adjust/procedures.hpp"

namespace bonferroni::adjust {
namespace {

// 1 - (1 - p)^k through log1p and expm1, so that the smallest p-values keep
// their digits instead of cancelling against 1; in long double, so that the
// double it rounds to is nearly always the nearest one. One test is the
// p-value itself.
double sidak(double p, double k) {
  if (k == 1) return p;
  return static_cast<double>(-std::expm1(static_cast<long double>(k) * std::log1p(-static_cast<long double>(p))));
}

// Each value capped at 1, in its p-value's place.
void place(const Ranked& r, double value, std::span<double> out) { out[r.index] = std::min(1.0, value); }

// In the order given; adding 0 turns -0 into +0, as the ranking does.
template <typename Value>
void single_step(std::span<const double> p, Value value, std::span<double> out) {
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (!std::isnan(p[i])) out[i] = std::min(1.0, value(p[i] + 0.0));
  }
}

// From the smallest p-value up, no value below the one before (rank 1 first).
template <typename Value>
void step_down(std::span<const Ranked> ranked, Value value, std::span<double> out) {
  double bound = 0;
  for (std::size_t i = 0; i < ranked.size(); ++i) {
    bound = std::max(bound, value(ranked[i].p, static_cast<double>(i + 1)));
    place(ranked[i], bound, out);
  }
}

// From the largest p-value down, no value above the one after.
template <typename Value>
void step_up(std::span<const Ranked> ranked, Value value, std::span<double> out) {
  double bound = std::numeric_limits<double>::infinity();
  for (std::size_t i = ranked.size(); i-- > 0;) {
    bound = std::min(bound, value(ranked[i].p, static_cast<double>(i + 1)));
    place(ranked[i], bound, out);
  }
}

}  // namespace

// Each product is formed in the order R's p.adjust forms it, so the two agree
// to the bit.
void adjust_p_values(const RankedPValues& ranking, double n, Method method, std::span<double> out) {
  switch (method) {
    case Method::kBonferroni:
      return single_step(ranking.given(), [n](double p) { return n * p; }, out);
    case Method::kSidak:
      return single_step(ranking.given(), [n](double p) { return sidak(p, n); }, out);
    case Method::kHolm:
      return step_down(ranking.ranked(), [n](double p, double i) { return (n - i + 1) * p; }, out);
    case Method::kHolmSidak:
      return step_down(ranking.ranked(), [n](double p, double i) { return sidak(p, n - i + 1); }, out);
    case Method::kHochberg:
      return step_up(ranking.ranked(), [n](double p, double i) { return (n + 1 - i) * p; }, out);
    case Method::kBenjaminiHochberg:
      return step_up(ranking.ranked(), [n](double p, double i) { return n / i * p; }, out);
    case Method::kBenjaminiYekutieli: {
      const double q = harmonic_number(n);
      return step_up(ranking.ranked(), [n, q](double p, double i) { return q * n / i * p; }, out);
    }
    case Method::kHommel:
      return adjust_hommel(ranking.ranked(), n, out);
  }
}

}  // namespace bonferroni::adjust
