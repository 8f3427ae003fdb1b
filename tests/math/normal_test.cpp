/*
 * Pins the critical z search and the two-tailed normal probability beneath it to exact doubles,
 * pass counts and raised errors. The search evaluates the tail once per pass, and each evaluation
 * ends one console line, so line and pass counts must agree.
 */
#include <gtest/gtest.h>

#include "math/normal.hpp"
#include "math/series.hpp"
#include "support/math_fixture.hpp"

namespace bonferroni::test_support {
namespace {

class MathNormal : public MathTest {};

struct SearchCase {
  const char* name;
  double p;
  double expected;  // to the last bit
  int passes;
};

// 1.2500006e-06 is 1.25 times -ln 0.999999.
const SearchCase kZCases[] = {
    {"0.05", 0.05, 1.9599625596628314, 33},
    {"0.01", 0.01, 2.5758317374610233, 29},
    {"0.005", 0.005, 2.8070406340737457, 28},
    {"0.9", 0.9, 0.12566141762726604, 26},
    {"0.999999 grows from a tiny start", 0.999999, 1.2500006250074589e-06, 4},
    // Small rates are met relative to the rate. Near the exact 6.1094, 5.3267
    // and 5.1993; the tail's approximation moves them.
    {"1e-9", 1e-9, 6.1100250143345987, 31},
    {"1e-7", 1e-7, 5.327109498751387, 34},
    {"2e-7", 2e-7, 5.199691735070048, 32},
};

TEST_F(MathNormal, CriticalValues) {
  for (const SearchCase& c : kZCases) {
    SCOPED_TRACE(c.name);
    const long lines_before = lines_ended();
    const Counted z = find_critical_z_counted(rt, c.p);
    EXPECT_EQ(z.value, c.expected);
    EXPECT_EQ(z.count, c.passes);
    // One EXP line per pass: the trail of the search.
    EXPECT_EQ(lines_ended() - lines_before, z.count);
    // Called after the line count is read, since this second search ends lines of its own.
    EXPECT_EQ(find_critical_z(rt, c.p), z.value);
  }
}

// The approximation can pass 1: at 0 it gives 4.8e-8 too much, so callers can't rely on a result
// of at most 1.
TEST_F(MathNormal, TwoTail) {
  EXPECT_EQ(normal_two_tail(rt, 0), 1.0000000480767057);
  EXPECT_EQ(normal_two_tail(rt, 1), 0.31731053471456222);
  EXPECT_EQ(normal_two_tail(rt, 1.959964), 0.049999860667386022);
}

struct FailureCase {
  const char* name;
  double p;
  std::int16_t number;
  std::uint32_t location;
};

// For 1e-20, -ln p is 46.05 and half its square is 1060, past the 709.78 or so that the
// exponential can take.
const FailureCase kFailureCases[] = {
    {"a tiny rate overflows the first exponential", 1e-20, kOverflowError, kExpSeriesLocation},
    {"a rate of 0", 0, kDivisionByZero, 90},
    {"1 / p past the double range", 1e-310, kOverflowError, 90},
};

// 1e200 squared is 1e400, so the error comes before any progress text is written.
TEST_F(MathNormal, SquarePastTheDoubleRangeOverflowsInTheTail) {
  EXPECT_EQ(raised_by([&] { normal_two_tail(rt, 1e200); }), (RaisedError{kOverflowError, 50}));
  // The exponential never started.
  EXPECT_EQ(row_trimmed(rt.console.page(), 1), "");
}

TEST_F(MathNormal, Failures) {
  for (const FailureCase& c : kFailureCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(raised_by([&] { find_critical_z(rt, c.p); }), (RaisedError{c.number, c.location}));
  }
}

}  // namespace
}  // namespace bonferroni::test_support
