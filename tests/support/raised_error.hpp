// Raised run-time errors as test exceptions: the trap's handler throws in place
// of the failing step, so a test sees the error without the program ending.
#pragma once

#include <cstdint>

#include "console/runtime.hpp"

namespace bonferroni::test_support {

struct RaisedError {
  std::int16_t number;
  std::uint32_t location;
};

// Switches the trap on with that handler; after each error the trap is armed
// again, as a resume would leave it.
void trap_errors_as_exceptions(Runtime& rt);

// The number of the error `body` raises; 0 when it raises none.
template <typename Body>
std::int16_t error_raised_by(Body&& body) {
  try {
    body();
  } catch (const RaisedError& raised) {
    return raised.number;
  }
  return 0;
}

}  // namespace bonferroni::test_support
