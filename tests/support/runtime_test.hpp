// The set-up most unit tests share: a run-time context on a scripted platform
// (or a platform of the test's own), optionally with raised run-time errors
// thrown as RaisedError so that a test sees them without the program ending.
#pragma once

#include <gtest/gtest.h>

#include "runtime/runtime.hpp"
#include "support/raised_error.hpp"
#include "support/scripted_platform.hpp"

namespace bonferroni::test_support {

template <typename PlatformType = ScriptedPlatform>
class RuntimeTest : public ::testing::Test {
 protected:
  PlatformType platform;
  Runtime rt{platform};
};

template <typename PlatformType = ScriptedPlatform>
class TrappedRuntimeTest : public RuntimeTest<PlatformType> {
 protected:
  TrappedRuntimeTest() { trap_errors_as_exceptions(this->rt); }
};

}  // namespace bonferroni::test_support
