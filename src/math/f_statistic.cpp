/*
 * Works out the upper tail of the variance ratio and finds the F whose tail meets a given rate.
 * The gamma logarithms depend on the degrees of freedom alone, so they are taken once and kept in
 * the preparation. The search makes that preparation at its start value, and each pass then
 * evaluates the tail from it.
 */
#include "math/f_statistic.hpp"

#include "runtime/runtime.hpp"
#include "math/checked.hpp"
#include "math/halving_search.hpp"
#include "math/locations.hpp"
#include "math/log_gamma.hpp"
#include "math/progress.hpp"
#include "math/refined_sqrt.hpp"
#include "math/series.hpp"

namespace bonferroni {
namespace {

// The half-degrees of freedom as an evaluation at F uses them: F >= 1 sums the
// upper tail directly, F < 1 the lower tail with the roles exchanged.
struct Orientation {
  double a;
  double b;
  bool lower_tail;
};

Orientation orient(double top_df, double bottom_df, double f) {
  // Either way x stays at or below b / (a + b), which keeps the series' terms from growing. With 4
  // and 10 degrees of freedom, F = 2 gives a = 2, b = 5 and F = 0.5 gives a = 5, b = 2.
  if (f >= 1) return {top_df / 2, bottom_df / 2, false};
  return {bottom_df / 2, top_df / 2, true};
}

}  // namespace

PreparedFTail f_tail_prepare(Runtime& rt, double top_df, double bottom_df, double f) {
  const CalledRoutine routine(rt);
  begin_step(rt, kFTailPrepareLocation);
  // Written as a negation so that a NaN product also ends here, with probability 1.
  if (!(top_df * bottom_df * f > 0)) return {};
  const Orientation o = orient(top_df, bottom_df, f);
  begin_step(rt, kFTailGammasLocation);
  FTailPreparation preparation{top_df, bottom_df, o.a + o.b, 0, 0, 0};
  preparation.gs = log_gamma(rt, preparation.s);
  const double ga = log_gamma(rt, o.a);
  const double gb = log_gamma(rt, o.b);
  // Stored by degrees of freedom, not by role, because a later evaluation may fall on the other
  // side of F = 1.
  preparation.g_top = o.lower_tail ? gb : ga;
  preparation.g_bottom = o.lower_tail ? ga : gb;
  const double probability = f_tail_evaluate(rt, preparation, f);
  return {preparation, probability};
}

double f_tail_evaluate(Runtime& rt, const FTailPreparation& preparation, double f) {
  const CalledRoutine routine(rt);
  begin_step(rt, kFTailEvaluateLocation);
  const Orientation o = orient(preparation.top_df, preparation.bottom_df, f);
  const double a = o.a;
  const double b = o.b;
  const double ga = o.lower_tail ? preparation.g_bottom : preparation.g_top;
  const double gb = o.lower_tail ? preparation.g_top : preparation.g_bottom;
  double x;
  double y;
  if (o.lower_tail) {
    x = checked_divide(rt, b * f, b * f + a);
    y = checked_divide(rt, a, b * f + a);
  } else {
    x = checked_divide(rt, b, a * f + b);
    y = checked_divide(rt, a * f, a * f + b);
  }
  const double sum = f_series_sum(preparation.s, b, x, [&rt](double partial_sum) {
    begin_step(rt, kFSeriesTermLocation);
    show_progress(rt, kSumLabel, partial_sum);
  });
  begin_step(rt, kFTailFactorLocation);
  const double ly = series_log(rt, y);
  const double lx = series_log(rt, x);
  // Summed as logarithms, so large powers and gammas cancel before the exponential. With 2 and 2
  // degrees of freedom at F = 1, e is about 0.25 and the sum 2, giving 0.5.
  const double exponent = (a * ly + b * lx) + ((preparation.gs - ga) - gb);
  const double e = series_exp(rt, exponent);
  double probability = checked_divide(rt, e * sum, b);
  if (o.lower_tail) probability = 1 - probability;
  return probability;
}

FSearchStart f_search_start(Runtime& rt, double top_df, double bottom_df, double p) {
  begin_step(rt, kFSearchLocation);
  const double r_bottom = refined_sqrt(rt, bottom_df);
  const double r_top = refined_sqrt(rt, top_df);
  const double l = series_log(rt, checked_divide(rt, 1, p));
  // With 1 and 9 degrees of freedom and p = 0.05 this is 3 x 2.996 / 1, about 8.99.
  const double start = checked_divide(rt, r_bottom * l, r_top);
  // The start value is positive, so the preparation is always made.
  return {start, f_tail_prepare(rt, top_df, bottom_df, start).preparation.value()};
}

Counted find_critical_f_counted(Runtime& rt, double top_df, double bottom_df, double p) {
  const CalledRoutine routine(rt);
  const FSearchStart set_up = f_search_start(rt, top_df, bottom_df, p);
  return halving_search(
      rt, set_up.start,
      [&rt, &set_up](double f) { return f_tail_evaluate(rt, set_up.preparation, f); }, p,
      kFSearchPassLocation);
}

double find_critical_f(Runtime& rt, double top_df, double bottom_df, double p) {
  return find_critical_f_counted(rt, top_df, bottom_df, p).value;
}

}  // namespace bonferroni
