#include "adjust/ranking.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <utility>

namespace bonferroni::adjust {
namespace {

using Ranked = RankedPValues::Ranked;

// The bits of a non-negative double order as the double does, so a least
// significant digit first radix sort of them is a stable sort by p-value: one
// counting pass, then one scattering pass per digit that tells the p-values
// apart. A p-value in [0, 1] has its two top bits clear, so six digits of 11
// bits cover it.
constexpr int kDigitBits = 11;
constexpr int kDigits = 6;
constexpr std::size_t kBuckets = std::size_t{1} << kDigitBits;
// Below this a comparison sort is quicker than clearing the counts.
constexpr std::size_t kRadixFrom = 1024;

std::size_t digit(double p, int d) {
  return static_cast<std::size_t>(std::bit_cast<std::uint64_t>(p) >> (d * kDigitBits)) & (kBuckets - 1);
}

}  // namespace

void sort_by_p_value(std::vector<Ranked>& ranked) {
  if (ranked.size() < kRadixFrom) {
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) { return a.p < b.p; });
    return;
  }
  std::vector<std::array<std::uint32_t, kBuckets>> counts(kDigits);
  for (const Ranked& r : ranked) {
    for (int d = 0; d < kDigits; ++d) ++counts[d][digit(r.p, d)];
  }
  std::vector<Ranked> other(ranked.size());
  for (int d = 0; d < kDigits; ++d) {
    std::array<std::uint32_t, kBuckets>& start = counts[d];
    if (start[digit(ranked.front().p, d)] == ranked.size()) continue;  // one digit for all
    std::uint32_t next = 0;
    for (std::uint32_t& count : start) next += std::exchange(count, next);
    for (const Ranked& r : ranked) other[start[digit(r.p, d)]++] = r;
    ranked.swap(other);
  }
}

}  // namespace bonferroni::adjust
