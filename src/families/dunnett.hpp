// Dunnett's many-to-one distribution: the largest of m = k - 1 studentized
// differences between a treatment mean and the control's, (one-sided) or
// the largest of their sizes (two-sided), with s on df degrees of freedom.
//
// The correlations. With group sizes n_0 (the control) and n_1 .. n_m and a
// common variance, the difference D_i = mean_i - mean_0 has variance
// sigma^2 (1/n_i + 1/n_0), and D_i, D_j (i != j) share only the control's
// mean: their covariance is sigma^2 / n_0. So the standardized differences
// have the correlation
//   rho_ij = (1/n_0) / sqrt((1/n_i + 1/n_0)(1/n_j + 1/n_0)) = sqrt(l_i l_j),
//   l_i = n_i / (n_i + n_0),
// one half for equal sizes. A correlation of the form lambda_i lambda_j,
// lambda_i = sqrt(l_i), is that of Z_i = lambda_i Y + sqrt(1 - lambda_i^2) X_i
// with Y, X_1 .. X_m independent standard normals: given Y = y the Z_i are
// independent, so with a known variance
//   P(max Z_i > x)   = int phi(y) [1 - prod_i Phi((x - lambda_i y) / r_i)] dy,
//   P(max |Z_i| > x) = int phi(y) [1 - prod_i (Phi((x - lambda_i y) / r_i)
//                                   - Phi((-x - lambda_i y) / r_i))] dy,
// r_i = sqrt(1 - lambda_i^2), and the studentized form averages these over
// the chi scale (chi_scale.hpp). The bracket is 1 - prod (1 - e_i), e_i each
// comparison's own tail given y, worked out as -expm1(sum log1p(-e_i)), so
// small tails keep their digits.
#pragma once

#include <span>
#include <vector>

#include "families/studentized_range.hpp"

namespace bonferroni::families {

// The comparisons' lambda_i and r_i = sqrt(1 - lambda_i^2) = sqrt(n_0 / (n_i + n_0)),
// each distinct pair once with its count (equal sizes give one, so the
// product is one power). At most kMostGroups - 1 comparisons.
struct DunnettDesign {
  struct Lambda {
    double value;
    double complement;
    int count;
  };
  std::vector<Lambda> lambdas;
  int comparisons() const;
};

// k groups of equal size: k - 1 comparisons, lambda = sqrt(1/2); k >= 2.
DunnettDesign equal_sizes(int groups);
// Sizes n_0 (the control), n_1, ...: at least two, each above 0.
DunnettDesign unequal_sizes(std::span<const double> sizes);

// P(max T_i > c) (tails 1, any c) or P(max |T_i| > c) (tails 2; c <= 0
// gives 1). df >= 1, or infinite.
double dunnett_upper_tail(double c, const DunnettDesign& design, double df, int tails);
// The c with that tail alpha, 0 < alpha <= 1/2 (so c >= 0 on either side).
double dunnett_quantile(double alpha, const DunnettDesign& design, double df, int tails);

}  // namespace bonferroni::families
