#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "adjust/procedures.hpp"

// Hommel's adjusted p-value of a hypothesis is the largest Simes p-value,
// min over j of k q(j) / j, over the sets of k p-values q(1) <= ... <= q(k)
// that hold it. Raising a member's p-value never lowers a Simes p-value, so
// among the sets of k that hold the hypothesis the largest is the hypothesis
// with the k - 1 largest others. Two facts turn that into O(n log n) for n
// tests with the p-values sorted, p(1) <= ... <= p(n):
//
// - T(k), the Simes p-value of the k largest, is k times the least slope from
//   the point (n - k, 0) to the points (s, p(s)), s > n - k: a tangent to
//   their lower convex hull, which grows by one point on its left as k grows.
// - With M(k) the largest T(k') over k' >= k (M(n + 1) = 0), the closure
//   rejects a hypothesis of p-value p at level a exactly when h p <= a for
//   the largest h with M(h) > a. Its adjusted p-value is therefore the least
//   over k of max(M(k + 1), k p): of a falling and a rising sequence in k, so
//   it is where they cross, and the crossing moves one way as p grows.
//
// The tests beyond the p-values given have p-values of 1 and are not stored:
// a set of them alone has Simes p-value 1, and in a set with others they are
// its largest members, whose least term is the last one, k 1 / k = 1
// exactly. Every term is formed as k p / j, as the closure forms it.
//
// On the log scale the same steps run on logs: a term is ln k + ln p - ln j,
// and the hull's test compares the logs of the products of its differences,
// each difference of two p-values the log of the larger plus
// ln(1 - their ratio).

namespace bonferroni::adjust {
namespace {

// p-values as they are.
struct Linear {
  static constexpr double kOne = 1;
  static double times(double k, double p) { return k * p; }
  static double simes(double k, double p, double j) { return k * p / j; }
  // Whether the middle point, (x1, pm) from the left one (0, pl), lies
  // strictly below the line to the right one, (x2, pr); in long double, whose
  // range keeps the products of subnormal p-values and places from
  // underflowing.
  static bool below(double x1, double x2, double pl, double pm, double pr) {
    const long double y1 = static_cast<long double>(pm) - pl;
    const long double y2 = static_cast<long double>(pr) - pl;
    return x1 * y2 - y1 * x2 > 0;
  }
};

// p-values as natural logs.
struct Logarithmic {
  static constexpr double kOne = 0;
  static long double log(double x) { return std::log(static_cast<long double>(x)); }
  static double times(double k, double lp) { return static_cast<double>(log(k) + lp); }
  static double simes(double k, double lp, double j) { return static_cast<double>(log(k) - log(j) + lp); }
  // ln(e^high - e^low), high >= low: -inf when they are equal.
  static long double log_difference(double high, double low) {
    if (high == low) return -std::numeric_limits<long double>::infinity();
    return high + log1mexp(static_cast<long double>(low) - high);
  }
  static bool below(double x1, double x2, double pl, double pm, double pr) {
    return log(x1) + log_difference(pr, pl) > log_difference(pm, pl) + log(x2);
  }
};

// The lower convex hull of (s, p(s)) from some s to the end, leftmost last.
template <typename Scale>
class LowerHull {
 public:
  explicit LowerHull(std::span<const Ranked> ranked) : ranked_(ranked) { vertices_.reserve(ranked.size()); }

  void add_left(std::uint32_t s) {
    while (vertices_.size() >= 2 && !below(s, vertices_.back(), vertices_[vertices_.size() - 2])) {
      vertices_.pop_back();
    }
    vertices_.push_back(s);
  }

  // min over the points of k p(s) / (s - origin), the origin left of every
  // point: along the hull from the left the values fall, then rise.
  double least_simes(double k, double origin) const {
    std::size_t lo = 0;  // counted from the left end
    std::size_t hi = vertices_.size() - 1;
    while (lo < hi) {
      const std::size_t mid = lo + (hi - lo) / 2;
      if (value(mid, k, origin) <= value(mid + 1, k, origin)) {
        hi = mid;
      } else {
        lo = mid + 1;
      }
    }
    return value(lo, k, origin);
  }

 private:
  double value(std::size_t from_left, double k, double origin) const {
    const std::uint32_t s = vertices_[vertices_.size() - 1 - from_left];
    return Scale::simes(k, ranked_[s].p, static_cast<double>(s) - origin);
  }

  // Whether the middle point lies strictly below the line from left to right.
  bool below(std::uint32_t left, std::uint32_t middle, std::uint32_t right) const {
    return Scale::below(middle - left, right - left, ranked_[left].p, ranked_[middle].p, ranked_[right].p);
  }

  std::span<const Ranked> ranked_;
  std::vector<std::uint32_t> vertices_;
};

template <typename Scale>
void hommel(std::span<const Ranked> ranked, double n, std::span<double> out) {
  const std::size_t present = ranked.size();
  if (present == 0) return;
  const bool ones = n > static_cast<double>(present);  // tests without a p-value
  const double of_ones = ones ? Scale::kOne : std::numeric_limits<double>::infinity();

  // largest[d]: first T(n - d), the set of the p-values from place d (from 0)
  // up and the ones; then M(n - d), the largest T(k) over k >= n - d. The
  // member at place s is q(s - d + 1) of its set.
  std::vector<double> largest(present);
  LowerHull<Scale> hull(ranked);
  for (std::size_t d = present; d-- > 0;) {
    hull.add_left(static_cast<std::uint32_t>(d));
    const double k = n - static_cast<double>(d);
    largest[d] = std::min(of_ones, hull.least_simes(k, static_cast<double>(d) - 1));
  }
  for (std::size_t d = 1; d < present; ++d) largest[d] = std::max(largest[d], largest[d - 1]);

  // With k = n - 1 - e, M(k + 1) = largest[e] and largest[-1] = 0: the
  // crossing is the last e with (n - 1 - e) p >= largest[e].
  std::size_t after = 0;  // e + 1
  for (const Ranked& r : ranked) {
    while (after < present && Scale::times(n - 1 - static_cast<double>(after), r.p) >= largest[after]) ++after;
    const double rising = Scale::times(n - static_cast<double>(after), r.p);
    const double falling = after < present ? largest[after] : std::numeric_limits<double>::infinity();
    out[r.index] = std::min({rising, falling, Scale::kOne});
  }
}

}  // namespace

void adjust_hommel(std::span<const Ranked> ranked, double n, PScale scale, std::span<double> out) {
  if (scale == PScale::kNaturalLog) return hommel<Logarithmic>(ranked, n, out);
  hommel<Linear>(ranked, n, out);
}

}  // namespace bonferroni::adjust
