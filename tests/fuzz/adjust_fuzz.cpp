// Random p-values for every method: any double, ties among a few values,
// missing ones and more tests than p-values. Nothing may crash; a p-value
// outside [0, 1] is refused, and otherwise every adjusted value lies between
// its p-value and 1 in the order of the p-values, NaN where one is missing.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <stdexcept>
#include <vector>

#include "adjust/adjust.hpp"

namespace bonferroni {
namespace {

// The first byte picks how the rest reads: eight bytes a double, or one byte
// a p-value from a few, so that ties abound. The second byte adds tests.
std::vector<double> p_values(const std::uint8_t* data, std::size_t size) {
  constexpr double kFew[]{0.0, 1.0, 0.5, 0.05, 0.01, 1e-300, 5e-324, 0.25, NAN, 0.049999999999999996};
  std::vector<double> p;
  if (data[0] % 2 == 0) {
    for (std::size_t i = 2; i + 8 <= size; i += 8) {
      std::uint64_t bits;
      std::memcpy(&bits, data + i, sizeof bits);
      p.push_back(std::bit_cast<double>(bits));
    }
  } else {
    for (std::size_t i = 2; i < size; ++i) p.push_back(kFew[data[i] % std::size(kFew)]);
  }
  return p;
}

void check(const std::vector<double>& p, std::size_t extra) {
  const auto present =
      static_cast<std::size_t>(std::count_if(p.begin(), p.end(), [](double v) { return !std::isnan(v); }));
  const bool valid = std::all_of(p.begin(), p.end(), [](double v) { return std::isnan(v) || (v >= 0 && v <= 1); });
  const std::size_t tests = present + extra;
  if (!valid) {
    try {
      adjust::RankedPValues ranked(p, tests);
    } catch (const std::invalid_argument&) {
      return;
    }
    std::abort();
  }
  const adjust::RankedPValues ranked(p, tests);
  std::vector<std::size_t> order(p.size());
  std::iota(order.begin(), order.end(), 0);
  std::erase_if(order, [&](std::size_t i) { return std::isnan(p[i]); });
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return p[a] < p[b]; });
  std::vector<double> adjusted(p.size());
  for (const adjust::MethodInfo& method : adjust::methods()) {
    ranked.adjust(method.method, adjusted);
    for (std::size_t i = 0; i < p.size(); ++i) {
      if (std::isnan(p[i]) != std::isnan(adjusted[i])) std::abort();
      if (!std::isnan(p[i]) && !(adjusted[i] >= p[i] && adjusted[i] <= 1)) std::abort();
    }
    for (std::size_t r = 1; r < order.size(); ++r) {
      if (adjusted[order[r - 1]] > adjusted[order[r]]) std::abort();
    }
  }
}

}  // namespace
}  // namespace bonferroni

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  bonferroni::check(bonferroni::p_values(data, size), data[1] % 8);
  return 0;
}
