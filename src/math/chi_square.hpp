// Chi-squared: the upper tail as the regularized incomplete gamma function by
// the power series of the lower tail or, far out, the asymptotic series of the
// upper tail; and the critical value by the halving search.
#pragma once

#include "math/counted.hpp"

namespace bonferroni {

struct Runtime;

// The asymptotic series is used only from h = chi / 2 = 13 on (and h > df / 2).
inline constexpr double kChiAsymptoticThreshold = 13;

// P(X > chi) with df degrees of freedom; 1 without any series when chi x df <= 0.
double chi_square_upper_tail(Runtime& rt, double df, double chi);

// 0 < p < 1. The count is the number of passes.
Counted find_critical_chi_square_counted(Runtime& rt, double df, double p);
double find_critical_chi_square(Runtime& rt, double df, double p);

}  // namespace bonferroni
