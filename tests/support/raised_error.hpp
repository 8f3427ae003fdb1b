// Raised run-time errors as test exceptions: the trap's handler throws in place
// of the failing step, so a test sees the error without the program ending.
#pragma once

#include <cstdint>
#include <ostream>

#include "runtime/runtime.hpp"

namespace bonferroni::test_support {

struct RaisedError {
  std::int16_t number = 0;  // 0: no error was raised
  std::uint32_t location = 0;
  friend bool operator==(const RaisedError&, const RaisedError&) = default;
};

// "error 6 at 21", or "no error", for test failure messages.
std::ostream& operator<<(std::ostream& out, const RaisedError& raised);

// Switches the trap on with that handler; after each error the trap is armed
// again, as a resume would leave it.
void trap_errors_as_exceptions(Runtime& rt);

// The error `body` raises, with the location of its step; RaisedError{} when
// it raises none. Compare it whole: EXPECT_EQ(raised_by(...), (RaisedError{6, 21})).
template <typename Body>
RaisedError raised_by(Body&& body) {
  try {
    body();
  } catch (const RaisedError& raised) {
    return raised;
  }
  return RaisedError{};
}

}  // namespace bonferroni::test_support
