// The variance ratio F: its upper tail as a hypergeometric series of the
// incomplete beta function, and the critical values of F, and through F(1, df)
// of t and r.
#pragma once

#include <optional>

#include "math/counted.hpp"

namespace bonferroni {

struct Runtime;

// The series stops after the first term that is not above this.
inline constexpr double kFTermFloor = 1e-16;

// What the tail needs of the degrees of freedom alone, worked out once per
// search and reused by every pass.
struct FTailPreparation {
  double top_df = 0;
  double bottom_df = 0;
  double s = 0;   // top_df / 2 + bottom_df / 2
  double gs = 0;  // log_gamma(s)
  double g_top = 0;
  double g_bottom = 0;
};

struct PreparedFTail {
  // Empty when top_df x bottom_df x F is not positive: no preparation is made.
  std::optional<FTailPreparation> preparation;
  double probability = 1;
};

// The hypergeometric sum of the tail at series variable x, with s = a + b:
// Sum over n >= 0 of (a + b)_n / (b + 1)_n x^n, stopping after the first term
// not above the floor. The terms never grow, so the sum stays small.
// `before_term(sum)` runs before every term: the step and its progress text.
template <class BeforeTerm>
double f_series_sum(double s, double b, double x, BeforeTerm before_term) {
  double n = 0;  // runs far past the 16-bit range for a large b, so a double
  double sum = 1;
  double term = 1;
  do {
    before_term(sum);
    term = ((s + n) * term) / ((b + 1) + n) * x;
    sum = sum + term;
    n = n + 1;
  } while (term > kFTermFloor);
  return sum;
}

// Prepares the degrees of freedom and returns P(F' > f) at f.
PreparedFTail f_tail_prepare(Runtime& rt, double top_df, double bottom_df, double f);
// P(F' > f) for f > 0 with a preparation's degrees of freedom.
double f_tail_evaluate(Runtime& rt, const FTailPreparation& preparation, double f);

// The search's set-up: the start value sqrt(bottom_df) ln(1/p) / sqrt(top_df)
// and the preparation made (with one evaluation) at it.
struct FSearchStart {
  double start = 0;
  FTailPreparation preparation;
};
FSearchStart f_search_start(Runtime& rt, double top_df, double bottom_df, double p);

// 0 < p < 1. The count is the number of passes.
Counted find_critical_f_counted(Runtime& rt, double top_df, double bottom_df, double p);
double find_critical_f(Runtime& rt, double top_df, double bottom_df, double p);

}  // namespace bonferroni
