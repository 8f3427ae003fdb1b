// The distance of two doubles in units in the last place: how many doubles
// lie between them, so a failure says how far off a value is.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace bonferroni::test_support {

inline double ulps_between(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::numeric_limits<double>::infinity();
  // The bits of a double, ordered as the doubles are, across the sign too.
  auto ordered = [](double x) {
    const auto bits = std::bit_cast<std::int64_t>(x);
    return bits < 0 ? std::numeric_limits<std::int64_t>::min() - bits : bits;
  };
  const std::int64_t x = ordered(a);
  const std::int64_t y = ordered(b);
  return x > y ? static_cast<double>(x - y) : static_cast<double>(y - x);
}

}  // namespace bonferroni::test_support
