// Integrals over the whole real line by the double-exponential (sinh) rule:
// u = centre + scale * sinh(x), the trapezoid rule in x. For an integrand
// analytic in a strip about the real line and decaying at both ends, the
// trapezoid rule's error falls like exp(-c / h) in its step h, and the sinh
// map makes every tail, Gaussian or only exponential, decay double
// exponentially in x, so a few dozen nodes reach a double's precision and
// the nodes need neither a range nor breakpoints. Each halving of h keeps the
// nodes it had, about squaring the error; the rule stops when the finer sum's
// error, estimated from the last two differences between steps, is below the
// tolerance. The nodes are taken in one fixed order, so the same inputs give
// the same bits on every run and thread.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace bonferroni::families {

// A distribution's upper tail and its density (minus the tail's slope), or
// the integrals that give them: one pass over the nodes yields both.
struct TailAndDensity {
  long double tail = 0;
  long double density = 0;
};

inline TailAndDensity& operator+=(TailAndDensity& sum, const TailAndDensity& term) {
  sum.tail += term.tail;
  sum.density += term.density;
  return sum;
}

inline TailAndDensity scaled(const TailAndDensity& value, long double factor) {
  return {value.tail * factor, value.density * factor};
}


// The error asked of a rule, relative: a double's precision with room to
// spare (kFull), or less for a root search's early steps
// (upper_tail_root.hpp), down to kRough. A rule estimates the error of its
// finest sum from the last differences between successive steps; where it
// asks 2^-24 or more, the first difference alone may do.
inline constexpr double kFull = 0x1p-54;
inline constexpr double kRough = 0x1p-10;
inline constexpr double kOneHalvingEnough = 0x1p-24;

// sinh and cosh at every node the finest step reaches, i / 2^8 for
// |i| <= 7 * 2^8, worked out once.
inline constexpr int kNodesPerUnit = 256;
inline constexpr int kNodeTable = 7 * kNodesPerUnit;
struct SinhCosh {
  double sinh;
  double cosh;
};
inline const std::array<SinhCosh, 2 * kNodeTable + 1>& node_table() {
  static const auto table = [] {
    std::array<SinhCosh, 2 * kNodeTable + 1> nodes{};
    for (int i = -kNodeTable; i <= kNodeTable; ++i) {
      const double x = static_cast<double>(i) / kNodesPerUnit;
      nodes[i + kNodeTable] = {std::sinh(x), std::cosh(x)};
    }
    return nodes;
  }();
  return table;
}

// The first step, the number of halvings, and the walk's limits: sinh(7) is
// 548 scales out, past which no integrand here has anything left; a node
// whose term is below 2^-8 of the error asked, as a part of the sum so far
// (2^-62 at full precision), ends the walk after the first two, the terms
// beyond it falling double exponentially.
inline constexpr int kFirstStep = kNodesPerUnit / 2;  // 1/2, in table steps
inline constexpr int kLevels = 7;
inline constexpr long double kWalkMargin = 0x1p-8L;

// Whether a term is negligible beside the sum so far, for a rule working to
// `tolerance`.
inline bool negligible_beside(const TailAndDensity& term, const TailAndDensity& sum, double tolerance) {
  const long double cut = kWalkMargin * tolerance;
  return std::fabs(term.tail) <= cut * std::fabs(sum.tail) && std::fabs(term.density) <= cut * std::fabs(sum.density);
}

// The integral of f(u, share) du over the line; f gives a TailAndDensity;
// `share` is about the term's part of the largest one (1 on the first step's nodes), so an
// integrand that is itself an integral may take a node of small share to
// less precision. The rule converges on the tail; the density rides on the
// same nodes, needed only to a few digits by the root searches. `tolerance`
// is the error asked of the tail, relative.
template <typename Integrand>
TailAndDensity integrate_line(const Integrand& f, double centre, double scale, double tolerance) {
  const auto& nodes = node_table();
  // The first step's terms, by their index along x: what the finer nodes
  // between them are told of their share.
  std::array<long double, 2 * (kNodeTable / kFirstStep) + 1> first{};
  long double largest = 0;
  // The term at x = i / 2^8, whose share of the sum is about `share`.
  const auto term = [&](int i, long double share) {
    const SinhCosh& node = nodes[i + kNodeTable];
    return scaled(f(centre + scale * node.sinh, share), static_cast<long double>(scale) * node.cosh);
  };
  TailAndDensity sum = term(0, 1);
  first[kNodeTable / kFirstStep] = std::fabs(sum.tail);
  // The walk out on the first step's nodes, each side until its terms are negligible.
  int right = 0;
  int left = 0;
  for (int side = 1; side >= -1; side -= 2) {
    int& last = side > 0 ? right : left;
    for (int j = 1; j * kFirstStep <= kNodeTable; ++j) {
      const TailAndDensity t = term(side * j * kFirstStep, 1);
      first[static_cast<std::size_t>(kNodeTable / kFirstStep + side * j)] = std::fabs(t.tail);
      sum += t;
      last = j;
      if (j >= 2 && negligible_beside(t, sum, tolerance)) break;
    }
  }
  for (const long double t : first) largest = std::max(largest, t);
  // A finer node's share: the larger of its two first-step neighbours', as a
  // part of the largest first-step term (the terms fall double exponentially
  // away from the peak, so between two nodes a term is near the larger).
  const auto share_at = [&](int i) -> long double {
    if (!(largest > 0)) return 1;
    const int below = kNodeTable / kFirstStep + static_cast<int>(std::floor(static_cast<double>(i) / kFirstStep));
    return std::max(first[static_cast<std::size_t>(below)], first[static_cast<std::size_t>(below + 1)]) / largest;
  };
  int step = kFirstStep;
  TailAndDensity estimate = scaled(sum, static_cast<long double>(step) / kNodesPerUnit);
  long double last_change = 0;
  for (int level = 1; level <= kLevels; ++level) {
    step /= 2;
    // The new nodes, odd multiples of the new step, between the walk's ends.
    for (int i = -left * kFirstStep + step; i < right * kFirstStep; i += 2 * step) sum += term(i, share_at(i));
    const TailAndDensity finer = scaled(sum, static_cast<long double>(step) / kNodesPerUnit);
    const long double change = std::fabs(finer.tail - estimate.tail);
    const long double size = std::fabs(finer.tail);
    estimate = finer;
    // The finer sum's error, estimated as its change times the ratio of the
    // last two changes: the ratio only shrinks as the halvings go on (the
    // error about squares each time), so the estimate runs high. The first
    // change alone bounds it where a rough result is asked.
    const bool done = level == 1 ? tolerance >= kOneHalvingEnough && change <= tolerance * size
                                 : change * change <= tolerance * size * last_change;
    if (done) break;
    last_change = change;
  }
  return estimate;
}

}  // namespace bonferroni::families
