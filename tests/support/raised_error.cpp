/*
 * Turns run-time errors into C++ exceptions for tests and prints them for failure messages.
 */
#include "support/raised_error.hpp"

namespace bonferroni::test_support {

void trap_errors_as_exceptions(Runtime& rt) {
  trap_on(rt, [&rt] {
    // Copied before the number is cleared; the trap is armed again before the throw leaves the
    // handler.
    const RaisedError raised{rt.errors.error_number, rt.errors.trapped_location};
    rt.errors.error_number = 0;
    rt.errors.trap = TrapState::kTrapOn;
    throw raised;
  });
}

std::ostream& operator<<(std::ostream& out, const RaisedError& raised) {
  if (raised.number == 0) return out << "no error";
  return out << "error " << raised.number << " at " << raised.location;
}

}  // namespace bonferroni::test_support
