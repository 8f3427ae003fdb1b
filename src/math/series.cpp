/*
 * Sums power series for the logarithm and the exponential, stopping once another term leaves the
 * double sum unchanged. The logarithm first scales its argument by tens so that its series
 * converges quickly, then restores the decades as multiples of kLn10. The exponential works on the
 * absolute value and inverts the sum for a negative argument.
 */
#include "math/series.hpp"

#include <cmath>

#include "runtime/print.hpp"
#include "runtime/runtime.hpp"
#include "math/checked.hpp"
#include "math/locations.hpp"
#include "math/progress.hpp"

namespace bonferroni {

Counted series_log_counted(Runtime& rt, double x) {
  const CalledRoutine routine(rt);
  begin_step(rt, kLogScaleDownLocation);
  std::int16_t n = 0;
  // n records the decades removed: 250 becomes 2.5 with n = 2, and 0.05 is raised below to 0.5
  // with n = -1.
  while (x >= kLogUpperBound) {
    begin_step(rt, kLogScaleDownLocation);
    x = x / 10;
    count_by(rt, n, 1);
  }
  begin_step(rt, kLogScaleUpLocation);
  while (x < kLogLowerBound) {
    begin_step(rt, kLogScaleUpLocation);
    x = checked(rt, x * 10);
    count_by(rt, n, -1);
  }
  begin_step(rt, kLogSeriesStartLocation);
  // ln x = 2(u + u^3/3 + u^5/5 + ...); the scaling holds |u| to about 0.82 at most.
  const double u = (x - 1) / (x + 1);
  double term = u;
  double sum = u;
  std::int16_t d = 3;
  int terms = 0;
  double previous;
  do {
    begin_step(rt, kLogSeriesLocation);
    show_progress(rt, kLogLabel, sum);
    // The last term, which no longer changes the sum, is counted too.
    ++terms;
    previous = sum;
    term = term * u * u;
    sum = term / d + sum;
    count_by(rt, d, 2);
  } while (sum - previous != 0);
  sum = 2 * sum;
  begin_step(rt, kLogAddDecadesLocation);
  while (n > 0) {
    begin_step(rt, kLogAddDecadesLocation);
    sum = sum + kLn10;
    count_by(rt, n, -1);
  }
  begin_step(rt, kLogSubtractDecadesLocation);
  while (n < 0) {
    begin_step(rt, kLogSubtractDecadesLocation);
    sum = sum - kLn10;
    count_by(rt, n, 1);
  }
  begin_step(rt, kLogEndLocation);
  erase_progress(rt);
  return {sum, terms};
}

double series_log(Runtime& rt, double x) { return series_log_counted(rt, x).value; }

Counted series_exp_counted(Runtime& rt, double x) {
  const CalledRoutine routine(rt);
  begin_step(rt, kExpStartLocation);
  const bool negative = x < 0;
  // Positive terms avoid cancellation, but a large negative x overflows in the loop before its
  // reciprocal is taken.
  const double y = std::fabs(x);
  double term = 1;
  double sum = 1;
  std::int16_t k = 0;
  int terms = 0;
  double previous;
  do {
    begin_step(rt, kExpSeriesLocation);
    show_progress(rt, kExpLabel, sum);
    ++terms;
    previous = sum;
    count_by(rt, k, 1);
    // Tested before they are stored, so no value beyond the double range is
    // ever kept or shown.
    term = checked(rt, term / k * y);
    sum = checked(rt, sum + term);
  } while (sum != previous);
  print_empty_line(rt);
  if (negative) sum = checked_divide(rt, 1, sum);
  return {sum, terms};
}

double series_exp(Runtime& rt, double x) { return series_exp_counted(rt, x).value; }

}  // namespace bonferroni
