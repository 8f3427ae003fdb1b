// What the tests of the distribution routines share: a run-time context on a
// scripted platform with raised errors thrown as test exceptions.
#pragma once

#include <gtest/gtest.h>

#include "console/runtime.hpp"
#include "support/raised_error.hpp"
#include "support/scripted_platform.hpp"

namespace bonferroni::test_support {

class MathTest : public ::testing::Test {
 protected:
  MathTest();

  // The lines the computation has ended so far (one per series exponential).
  long lines_ended() const;

  ScriptedPlatform platform;
  Runtime rt{platform};
};

}  // namespace bonferroni::test_support
