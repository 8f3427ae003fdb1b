// What the tests of the distribution routines share: a run-time context on a
// scripted platform with raised errors thrown as test exceptions.
#pragma once

#include <gtest/gtest.h>

#include "support/runtime_test.hpp"

namespace bonferroni::test_support {

class MathTest : public TrappedRuntimeTest<> {
 protected:
  MathTest();

  // The lines the computation has ended so far (one per series exponential).
  long lines_ended() const;
};

}  // namespace bonferroni::test_support
