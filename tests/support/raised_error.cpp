#include "support/raised_error.hpp"

namespace bonferroni::test_support {

void trap_errors_as_exceptions(Runtime& rt) {
  trap_on(rt, [&rt] {
    const RaisedError raised{rt.errors.error_number, rt.errors.error_location};
    rt.errors.error_number = 0;
    rt.errors.trap = TrapState::kTrapOn;
    throw raised;
  });
}

}  // namespace bonferroni::test_support
