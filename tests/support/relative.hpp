// A double against a reference written with more digits than a double holds:
// their distance relative to the reference, read in long double.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace bonferroni::test_support {

inline ::testing::AssertionResult WithinRelative(std::string_view reference, double value, long double bound) {
  const long double expected = std::strtold(std::string(reference).c_str(), nullptr);
  const long double apart = std::fabs(static_cast<long double>(value) - expected) / std::fabs(expected);
  if (apart <= bound) return ::testing::AssertionSuccess();
  char text[64];
  std::snprintf(text, sizeof text, "%.17g", value);
  return ::testing::AssertionFailure() << text << " is " << static_cast<double>(apart) << " relative from "
                                       << reference << " (bound " << static_cast<double>(bound) << ")";
}

}  // namespace bonferroni::test_support
