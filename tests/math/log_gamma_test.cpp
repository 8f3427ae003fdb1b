/*
 * Pins log_gamma and refined_sqrt to exact doubles, including the small errors of their method,
 * and checks the console row and the error each failure raises. Both run on the fixture's rt,
 * whose errors raised_by turns into a comparable number and location.
 */
#include <gtest/gtest.h>

#include "runtime/number_text.hpp"
#include "math/log_gamma.hpp"
#include "math/refined_sqrt.hpp"
#include "support/math_fixture.hpp"

namespace bonferroni::test_support {
namespace {

class MathLogGamma : public MathTest {};

struct ExactCase {
  const char* name;
  double x;
  double expected;  // to the last bit
};

// The exact value at 1 and 2 is 0, so 4.6e-7 is pure offset. It carries into other arguments: ln
// 120 = 4.7874917 comes out as 4.7874922 at 6.
const ExactCase kLogGammaCases[] = {
    {"1 shows the constant's offset", 1, 4.6157694200653354e-07},
    {"2 the same", 2, 4.6157694200653354e-07},
    {"0.5", 0.5, 0.57236540384901402},
    {"6", 6, 4.7874922043709027},
    {"13 is raised to 14", 13, 19.987214957286465},
    {"13.5 directly", 13.5, 21.260076617216647},
    {"100", 100, 359.13420583722217},
    {"1e6 with the decade error", 1e6, 12815504.569183802},
};

TEST_F(MathLogGamma, Examples) {
  for (const ExactCase& c : kLogGammaCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(log_gamma(rt, c.x), c.expected);
  }
}

TEST_F(MathLogGamma, LeavesItsRowBlank) {
  log_gamma(rt, 6);
  EXPECT_EQ(row_trimmed(rt.console.page(), 1), "");
  EXPECT_EQ(rt.console.cursor_row, 1);
  EXPECT_EQ(rt.console.cursor_column, 1);
}

TEST_F(MathLogGamma, RefinedRoots) {
  // The program's 16-digit text, which gives 1.41421356237310 at 15 digits.
  EXPECT_EQ(plain_number_text(refined_sqrt(rt, 2)).view(), " 1.414213562373095");
  EXPECT_EQ(refined_sqrt(rt, 1e6), 1000);
  EXPECT_EQ(refined_sqrt(rt, 2.5e-5), 0.005);
}

struct FailureCase {
  const char* name;
  bool root;
  double x;
  std::uint32_t location;
};

const FailureCase kFailureCases[] = {
    {"root of 0 divides 0 by 0", true, 0, 40},
    {"root of a negative", true, -4, 40},
    {"log-gamma of 0 takes the log of 0", false, 0, 11},
    {"log-gamma past the double range", false, 1e306, 32},
};

// Location 11 is the scaling step of series_log, so log_gamma of 0 fails inside the logarithm. At
// 1e306 the result would be about x (ln x - 1) = 7e308, past the double range.
TEST_F(MathLogGamma, FailuresOverflowAtTheirStep) {
  for (const FailureCase& c : kFailureCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(raised_by([&] { c.root ? refined_sqrt(rt, c.x) : log_gamma(rt, c.x); }),
              (RaisedError{kOverflowError, c.location}));
  }
}

}  // namespace
}  // namespace bonferroni::test_support
