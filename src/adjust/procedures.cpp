#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "adjust/harmonic.hpp"
#include "adjust/procedures.hpp"

namespace bonferroni::adjust {

long double log1mexp(long double a) {
  return a > -0.693147180559945309417L ? std::log(-std::expm1(a)) : std::log1p(-std::exp(a));
}

namespace {

// 1 - (1 - p)^k through log1p and expm1, so that the smallest p-values keep
// their digits instead of cancelling against 1; in long double, so that the
// double it rounds to is nearly always the nearest one. One test is the
// p-value itself.
double sidak(double p, double k) {
  if (k == 1) return p;
  return static_cast<double>(-std::expm1(static_cast<long double>(k) * std::log1p(-static_cast<long double>(p))));
}

// The least and the largest p-value on a scale: 0 and 1, or their logs.
struct Range {
  double least;
  double one;
};
constexpr Range kProbabilities{0, 1};
constexpr Range kLogs{-std::numeric_limits<double>::infinity(), 0};

// ln(1 - (1 - p)^k) from ln p. Where k p is below e^-40 it is ln k + ln p
// to far below the last digit (the next term is -(k - 1) p / 2), so a p below
// the double range costs nothing.
double log_sidak(double log_p, double k) {
  if (k == 1) return log_p;
  const long double log_k = std::log(static_cast<long double>(k));
  if (log_k + log_p < -40) return static_cast<double>(log_k + log_p);
  return static_cast<double>(log1mexp(static_cast<long double>(k) * log1mexp(log_p)));
}

// In the order given; adding 0 turns -0 into +0, as the ranking does.
template <typename Value>
void single_step(std::span<const double> p, Value value, Range range, std::span<double> out) {
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (!std::isnan(p[i])) out[i] = std::min(range.one, value(p[i] + 0.0));
  }
}

// From the smallest p-value up, no value below the one before (rank 1
// first); each capped at one, in its p-value's place.
template <typename Value>
void step_down(std::span<const Ranked> ranked, Value value, Range range, std::span<double> out) {
  double bound = range.least;
  for (std::size_t i = 0; i < ranked.size(); ++i) {
    bound = std::max(bound, value(ranked[i].p, static_cast<double>(i + 1)));
    out[ranked[i].index] = std::min(range.one, bound);
  }
}

// From the largest p-value down, no value above the one after.
template <typename Value>
void step_up(std::span<const Ranked> ranked, Value value, Range range, std::span<double> out) {
  double bound = std::numeric_limits<double>::infinity();
  for (std::size_t i = ranked.size(); i-- > 0;) {
    bound = std::min(bound, value(ranked[i].p, static_cast<double>(i + 1)));
    out[ranked[i].index] = std::min(range.one, bound);
  }
}

// Each method's adjusted values as natural logs, from the logs: every product
// a sum of logs in long double, so the answers hold their digits at any
// depth.
void adjust_logs(const RankedPValues& ranking, double n, Method method, std::span<double> out) {
  auto log = [](double x) { return std::log(static_cast<long double>(x)); };
  auto sum = [](long double log_factor, double log_p) { return static_cast<double>(log_factor + log_p); };
  const long double log_n = log(n);
  switch (method) {
    case Method::kBonferroni:
      return single_step(ranking.given(), [&](double lp) { return sum(log_n, lp); }, kLogs, out);
    case Method::kSidak:
      return single_step(ranking.given(), [n](double lp) { return log_sidak(lp, n); }, kLogs, out);
    case Method::kHolm:
      return step_down(ranking.ranked(), [&](double lp, double i) { return sum(log(n - i + 1), lp); }, kLogs, out);
    case Method::kHolmSidak:
      return step_down(ranking.ranked(), [n](double lp, double i) { return log_sidak(lp, n - i + 1); }, kLogs, out);
    case Method::kHochberg:
      return step_up(ranking.ranked(), [&](double lp, double i) { return sum(log(n + 1 - i), lp); }, kLogs, out);
    case Method::kBenjaminiHochberg:
      return step_up(ranking.ranked(), [&](double lp, double i) { return sum(log_n - log(i), lp); }, kLogs, out);
    case Method::kBenjaminiYekutieli: {
      const long double log_q = log(harmonic_number(n));
      return step_up(ranking.ranked(), [&](double lp, double i) { return sum(log_q + log_n - log(i), lp); }, kLogs,
                     out);
    }
    case Method::kHommel:
      return adjust_hommel(ranking.ranked(), n, PScale::kNaturalLog, out);
    case Method::kQValue:
    case Method::kTwoStage:
      break;  // refused by adjust_p_values
  }
}

}  // namespace

// Each product is formed in the order R's p.adjust forms it, so the two agree
// to the bit.
void adjust_p_values(const RankedPValues& ranking, double n, Method method, std::span<double> out) {
  if (info(method).adaptive) throw std::invalid_argument("an adaptive method is not a pass of its own");
  if (ranking.scale() == PScale::kNaturalLog) return adjust_logs(ranking, n, method, out);
  switch (method) {
    case Method::kBonferroni:
      return single_step(ranking.given(), [n](double p) { return n * p; }, kProbabilities, out);
    case Method::kSidak:
      return single_step(ranking.given(), [n](double p) { return sidak(p, n); }, kProbabilities, out);
    case Method::kHolm:
      return step_down(ranking.ranked(), [n](double p, double i) { return (n - i + 1) * p; }, kProbabilities, out);
    case Method::kHolmSidak:
      return step_down(ranking.ranked(), [n](double p, double i) { return sidak(p, n - i + 1); }, kProbabilities, out);
    case Method::kHochberg:
      return step_up(ranking.ranked(), [n](double p, double i) { return (n + 1 - i) * p; }, kProbabilities, out);
    case Method::kBenjaminiHochberg:
      return step_up(ranking.ranked(), [n](double p, double i) { return n / i * p; }, kProbabilities, out);
    case Method::kBenjaminiYekutieli: {
      const double q = harmonic_number(n);
      return step_up(ranking.ranked(), [n, q](double p, double i) { return q * n / i * p; }, kProbabilities, out);
    }
    case Method::kHommel:
      return adjust_hommel(ranking.ranked(), n, PScale::kProbability, out);
    case Method::kQValue:
    case Method::kTwoStage:
      break;  // refused above
  }
}

}  // namespace bonferroni::adjust
