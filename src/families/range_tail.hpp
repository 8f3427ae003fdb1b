// The range of k independent standard normals (a known variance): its upper
// tail and density at w, the inner integrals of the studentized range.
#pragma once

#include "families/double_exponential.hpp"

namespace bonferroni::families {

// With the largest mean at z, a = Phi(z), b = Phi(z - w) and d = a - b:
//   P(R > w) = k int phi(z) (a^(k-1) - d^(k-1)) dz,
//   density  = k (k-1) int phi(z) phi(z - w) d^(k-2) dz.
// The difference of powers is a^(k-1) (1 - (1 - b/a)^(k-1)) through expm1 and
// log1p where b <= a / 2, so a tail of 1e-300 keeps its digits, and a plain
// difference (losing at most one bit) elsewhere.
class RangeTail {
 public:
  explicit RangeTail(int k);
  // Both integrals, the rule working to `tolerance` (double_exponential.hpp).
  TailAndDensity operator()(double w, double tolerance) const;

 private:
  int k_;
  // Where the largest of k normals is most likely: the integrand's peak for a
  // small w (for a large one it sits near w / 2).
  double mode_of_largest_;
};

}  // namespace bonferroni::families
