/*
 * Works out the upper tail from one of two series, chosen by h = chi / 2 against a = df / 2, and
 * inverts it by passing it to halving_search. Either loop gathers a bare sum; scaled_series then
 * applies the common factor, and a division by h or a completes the probability.
 */
#include "math/chi_square.hpp"

#include "runtime/runtime.hpp"
#include "math/checked.hpp"
#include "math/halving_search.hpp"
#include "math/locations.hpp"
#include "math/log_gamma.hpp"
#include "math/series.hpp"

namespace bonferroni {
namespace {

// e^-h h^a / Gamma(a) x sum, through the series logarithm and exponential.
double scaled_series(Runtime& rt, double sum, double h, double a) {
  const double ls = series_log(rt, sum);
  const double lh = series_log(rt, h);
  const double ga = log_gamma(rt, a);
  // The factor is put together in logarithms because h^a and Gamma(a) can each leave the double
  // range while their quotient does not.
  const double exponent = (ls - h) + (a * lh - ga);
  return series_exp(rt, exponent);
}

}  // namespace

double chi_square_upper_tail(Runtime& rt, double df, double chi) {
  const CalledRoutine routine(rt);
  begin_step(rt, kChiTailStartLocation);
  double probability = 1;
  if (!(chi * df > 0)) return probability;
  const double a = df / 2;
  const double h = chi / 2;
  double sum = 0;
  double term = 1;
  double k = a;
  // With df = 10, chi = 30 gives h = 15 and a = 5 and goes this way; chi = 20 gives h = 10 and
  // takes the power series.
  if (h >= kChiAsymptoticThreshold && h > a) {
    double ratio;
    do {
      begin_step(rt, kChiAsymptoticSeriesLocation);
      sum = checked(rt, sum + term);
      k = k - 1;
      ratio = k / h;
      // For a = 5 and h = 15 the ratios are 4/15, 3/15, 2/15, 1/15 and 0, where the series ends by
      // itself. When a is not whole, k passes below zero instead, and the loop stops before the
      // terms start to grow in size.
      term = term * ratio;
    } while (ratio != 0 && ratio > -1);
    begin_step(rt, kChiAsymptoticScaleLocation);
    probability = checked_divide(rt, scaled_series(rt, sum, h, a), h);
  } else {
    double previous;
    do {
      begin_step(rt, kChiPowerSeriesLocation);
      previous = sum;
      sum = checked(rt, sum + term);
      k = k + 1;
      term = checked(rt, term * h / k);
    } while (sum > previous);
    begin_step(rt, kChiPowerSeriesLocation);
    probability = 1 - checked_divide(rt, scaled_series(rt, sum, h, a), a);
  }
  begin_step(rt, kChiTailEndLocation);
  return probability;
}

Counted find_critical_chi_square_counted(Runtime& rt, double df, double p) {
  begin_step(rt, kChiSearchLocation);
  const double l = series_log(rt, checked_divide(rt, 1, p));
  // Positive because p < 1. For df = 2 and p = 0.05 it is 2 x 2.996 = 5.99, already the answer,
  // since that tail is e^(-chi / 2).
  const double start = checked(rt, df * l);
  return halving_search(
      rt, start, [&rt, df](double chi) { return chi_square_upper_tail(rt, df, chi); }, p,
      kChiSearchPassLocation);
}

double find_critical_chi_square(Runtime& rt, double df, double p) {
  return find_critical_chi_square_counted(rt, df, p).value;
}

}  // namespace bonferroni
