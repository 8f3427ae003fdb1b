// The range of k independent standard normals (a known variance): its upper
// tail and density at w, the inner integrals of the studentized range.
#pragma once

#include <vector>

#include "families/plain_trapezoid.hpp"

namespace bonferroni::families {

// With the largest mean at z, a = Phi(z), b = Phi(z - w) and d = a - b:
//   P(R > w) = k int phi(z) (a^(k-1) - d^(k-1)) dz,
//   density  = k (k-1) int phi(z) phi(z - w) d^(k-2) dz.
// The difference of powers is a plain one (losing at most one bit) where
// d^(k-1) is at most half of a^(k-1), and a^(k-1) (1 - (1 - b/a)^(k-1))
// elsewhere, by a short series or expm1 and log1p, so a tail of 1e-300 keeps
// its digits.
class RangeTail {
 public:
  explicit RangeTail(int k);
  // Both integrals, the rule centred on the integrand's peak for this w and
  // working to `tolerance` (plain_trapezoid.hpp).
  TailAndDensity operator()(double w, double tolerance) const;
  // Where the rule centres for w.
  double centre_for(double w) const;
  int groups() const { return k_; }
  // The rule's first step in z where full precision is asked.
  double first_step() const { return step_; }

 private:
  int k_;
  // Where the largest of k normals is most likely: the integrand's peak for a
  // small w (for a large one it sits near w / 2).
  double mode_of_largest_;
  double step_;
};

// The same integrals for the many w of one outer integral, the rule centred
// at one z for all of them: what depends on z alone (Phi(z), phi(z),
// Phi(z)^(k-1)) is worked out once a node and kept, so each further w costs
// only Phi(z - w) and its kin. The rule's walk finds the ends wherever it
// starts, and converges on each w as before.
class RangeTailAt {
 public:
  RangeTailAt(const RangeTail& range, double centre);
  TailAndDensity operator()(double w, double tolerance);

 private:
  struct Node {
    bool known = false;
    double z = 0;
    double phi = 0;
    double a = 0;
    double a_upper = 0;
    double power_a = 0;
  };
  const Node& node(double z, int index);
  int k_;
  double centre_;
  double step_;
  int each_side_;
  std::vector<Node> nodes_;
};

}  // namespace bonferroni::families
