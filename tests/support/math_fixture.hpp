// What the tests of the distribution routines share: a run-time context on a
// scripted platform with raised errors thrown as test exceptions, and the comparison of a result with a value given to some digits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "console/runtime.hpp"
#include "support/raised_error.hpp"
#include "support/scripted_platform.hpp"

namespace bonferroni::testing {

class MathTest : public ::testing::Test {
 protected:
  MathTest();

  // The lines the computation has ended so far (one per series exponential).
  long lines_ended() const;

  ScriptedPlatform platform;
  Runtime rt{platform};
};

// The value rounded to as many significant digits as `expected` shows
// ("1.9599626", "0.0158", "3.0590218e-7") equals `expected` rounded the same way.
::testing::AssertionResult MatchesDigits(std::string_view expected, double value);

}  // namespace bonferroni::testing
