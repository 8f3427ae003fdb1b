// Random p-values for every method: any double, ties among a few values,
// missing ones and more tests than p-values. Nothing may crash; a p-value
// outside [0, 1] is refused, and otherwise every adjusted value lies between
// its p-value and 1 in the order of the p-values, NaN where one is missing;
// the same on the log scale, of the logs; q-values at any estimate of pi0
// at or below BH's, the two-stage values in [0, 1] in order, and the
// threshold's exact values the whole adjustment's.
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
#include "adjust/q_values.hpp"
#include "adjust/threshold.hpp"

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
  std::vector<double> logs(p.size());
  for (std::size_t i = 0; i < p.size(); ++i) logs[i] = std::log(p[i]);
  const adjust::RankedPValues ranked(p, tests);
  const adjust::RankedPValues log_ranked(logs, tests, adjust::PScale::kNaturalLog);
  std::vector<std::size_t> order(p.size());
  std::iota(order.begin(), order.end(), 0);
  std::erase_if(order, [&](std::size_t i) { return std::isnan(p[i]); });
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return p[a] < p[b]; });
  // Each value from its p-value (or, `below_p`, from the scale's least) to one.
  auto check_bounds = [&](const std::vector<double>& given, const std::vector<double>& adjusted, double one,
                          bool below_p = false) {
    const double floor = one == 1 ? 0.0 : -INFINITY;
    for (std::size_t i = 0; i < given.size(); ++i) {
      if (std::isnan(given[i]) != std::isnan(adjusted[i])) std::abort();
      const double least = below_p ? floor : given[i];
      if (!std::isnan(given[i]) && !(adjusted[i] >= least && adjusted[i] <= one)) std::abort();
    }
    for (std::size_t r = 1; r < order.size(); ++r) {
      if (adjusted[order[r - 1]] > adjusted[order[r]]) std::abort();
    }
  };
  std::vector<double> adjusted(p.size());
  std::vector<double> log_adjusted(p.size());
  adjust::ThresholdAdjustment stream(0.01);
  for (std::size_t i = 0; i < p.size(); ++i) stream.add(p[i], i);
  for (const adjust::MethodInfo& method : adjust::methods()) {
    ranked.adjust(method.method, adjusted);
    check_bounds(p, adjusted, 1, method.adaptive);
    log_ranked.adjust(method.method, log_adjusted);
    check_bounds(logs, log_adjusted, 0, method.adaptive);
    if (method.adaptive) continue;
    for (const auto& answer : stream.answers(method.method, tests)) {
      if (answer.standing == adjust::ThresholdAdjustment::Standing::kExact &&
          std::bit_cast<std::uint64_t>(answer.adjusted) != std::bit_cast<std::uint64_t>(adjusted[answer.row])) {
        std::abort();
      }
    }
  }
  std::vector<double> bh(p.size());
  ranked.adjust(adjust::Method::kBenjaminiHochberg, bh);
  for (const adjust::Pi0Method pi0 :
       {adjust::Pi0Method::kSmoother, adjust::Pi0Method::kBootstrap, adjust::Pi0Method::kFixedLambda}) {
    const adjust::Pi0Estimate estimate = adjust::estimate_pi0(ranked, {pi0, 0.5});
    if (!(estimate.pi0 > 0 && estimate.pi0 <= 1)) std::abort();
    adjust::q_values(ranked, estimate.pi0, adjusted);
    for (std::size_t i = 0; i < p.size(); ++i) {
      if (!std::isnan(p[i]) && !(adjusted[i] <= bh[i] && adjusted[i] >= 0)) std::abort();
    }
  }
  // The two-stage values may lie below their p-values ((m - r) / m (1 + alpha) < 1).
  adjust::two_stage_adjusted(ranked, 0.05, adjusted);
  check_bounds(p, adjusted, 1, true);
}

}  // namespace
}  // namespace bonferroni

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  bonferroni::check(bonferroni::p_values(data, size), data[1] % 8);
  return 0;
}
