// Scheffe's critical value on the t scale: every contrast of k means at once,
// sqrt((k - 1) F) with F the upper alpha point of F(k - 1, df).
#pragma once

namespace bonferroni::families {

double scheffe_critical_t(double alpha, int groups, double df);

}  // namespace bonferroni::families
