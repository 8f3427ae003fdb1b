#include "adjust/ranking.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <utility>

namespace bonferroni::adjust {
namespace {

using Ranked = RankedPValues::Ranked;

// The bits of a non-negative double order as the double does, and those of a
// negative one in reverse: with the sign bit flipped for the one and every bit
// for the other, the 64 bits order as the doubles do, so a least significant
// digit first radix sort of them is a stable sort by p-value (or by its log):
// one counting pass, then one scattering pass per digit that tells the values
// apart. Six digits of 11 bits cover the 64.
constexpr int kDigitBits = 11;
constexpr int kDigits = 6;
constexpr std::size_t kBuckets = std::size_t{1} << kDigitBits;
// Below this a comparison sort is quicker than clearing the counts.
constexpr std::size_t kRadixFrom = 1024;

std::uint64_t ordered_bits(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  constexpr std::uint64_t kSign = std::uint64_t{1} << 63;
  return bits & kSign ? ~bits : bits | kSign;
}

std::size_t digit(double p, int d) {
  return static_cast<std::size_t>(ordered_bits(p) >> (d * kDigitBits)) & (kBuckets - 1);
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
