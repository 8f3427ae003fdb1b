/*
 * Clears the screen first, then counts ended lines from scrolls and cursor row: 3 scrolls on row 5
 * make 7.
 */
#include "support/math_fixture.hpp"

namespace bonferroni::test_support {

MathTest::MathTest() { rt.console.clear_screen(); }

long MathTest::lines_ended() const {
  return static_cast<long>(rt.console.scroll_count) + (rt.console.cursor_row - 1);
}

}  // namespace bonferroni::test_support
