// Distances between doubles in units in the last place.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

namespace bonferroni::test_support {

// The count of doubles from a to b (-0 and +0 are one); NaN against NaN is 0,
// NaN against a number the largest distance.
inline std::uint64_t ulps_between(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b) ? 0 : UINT64_MAX;
  // Neighbouring doubles become neighbouring integers.
  auto ordered = [](double x) {
    const auto bits = std::bit_cast<std::int64_t>(x);
    return bits < 0 ? -(bits & INT64_MAX) : bits;
  };
  const std::int64_t x = ordered(a);
  const std::int64_t y = ordered(b);
  return x > y ? static_cast<std::uint64_t>(x) - static_cast<std::uint64_t>(y)
               : static_cast<std::uint64_t>(y) - static_cast<std::uint64_t>(x);
}

inline ::testing::AssertionResult WithinUlps(double expected, double actual, std::uint64_t ulps) {
  const std::uint64_t apart = ulps_between(expected, actual);
  if (apart <= ulps) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " is " << apart << " ulp from "
                                       << ::testing::PrintToString(expected) << " (at most " << ulps << ")";
}

}  // namespace bonferroni::test_support
