#include <gtest/gtest.h>

#include "math/chi_square.hpp"
#include "math/series.hpp"
#include "support/math_fixture.hpp"

namespace bonferroni::test_support {
namespace {

class MathChiSquare : public MathTest {};

struct SearchCase {
  const char* name;
  double df;
  double p;
  double expected;  // to the last bit
  int passes;
};

const SearchCase kChiCases[] = {
    {"1 df", 1, 0.05, 3.8414703349664654, 26},
    {"10 df", 10, 0.05, 18.307068668122074, 29},
    {"1 df, 5 comparisons", 1, 0.01, 6.6349697769545291, 24},
    {"10 df, 5 comparisons", 10, 0.01, 23.209385611389756, 26},
    {"1 df, 10 comparisons", 1, 0.005, 7.8796059108441412, 28},
    {"10 df, 10 comparisons", 10, 0.005, 25.188451868013374, 29},
    {"25 df, asymptotic", 25, 0.05, 37.652479022014802, 30},
    {"100 df", 100, 0.05, 124.34210878932345, 34},
    {"1 df at 0.9", 1, 0.9, 0.015790773847284351, 28},
    {"1 df at 1e-9, met relative to the rate", 1, 1e-9, 37.324867114779423, 27},
    {"1500 df", 1500, 0.05, 1591.2149533116537, 39},
    // The two series meet at h = 13 (chi = 26) with a small jump of the
    // tail; a rate inside the jump leaves the search standing at 26.
    {"stands at 26, 1 df", 1, 0.01 / 20000, 26, 73},
    {"stands at 26, 3 df", 3, 0.01 / 1024, 26, 78},
    {"stands at 26, 10 df", 10, 0.0037404, 26, 82},
};

TEST_F(MathChiSquare, CriticalValues) {
  for (const SearchCase& c : kChiCases) {
    SCOPED_TRACE(c.name);
    const long lines_before = lines_ended();
    const Counted chi = find_critical_chi_square_counted(rt, c.df, c.p);
    EXPECT_EQ(chi.value, c.expected);
    EXPECT_EQ(chi.count, c.passes);
    EXPECT_EQ(lines_ended() - lines_before, chi.count);
  }
}

TEST_F(MathChiSquare, UpperTail) {
  const struct {
    double df, chi;
    double expected;
  } cases[] = {
      {2, 30, 3.0590217930622229e-07},  // asymptotic, ends by itself
      {1, 30, 4.3204601049584618e-08},
      // Either side of the switch of series: the exact 0.4631047 and 0.4521542,
      // each moved by the offset of log-gamma's constant.
      {26, 26, 0.46310499490211299},    // h = a: power series
      {26, 26.2, 0.45215402180733233},  // h > a: asymptotic
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chi);
    EXPECT_EQ(chi_square_upper_tail(rt, c.df, c.chi), c.expected);
  }
}

TEST_F(MathChiSquare, NoSeriesWithoutAPositiveProduct) {
  EXPECT_EQ(chi_square_upper_tail(rt, 5, 0), 1);
  EXPECT_EQ(chi_square_upper_tail(rt, 0, 3), 1);
  EXPECT_EQ(row_trimmed(rt.console.page(), 1), "");
  EXPECT_EQ(lines_ended(), 0);
}

TEST_F(MathChiSquare, Failures) {
  const struct {
    double df, p;
    std::int16_t number;
    std::uint32_t location;
  } cases[] = {
      {1600, 0.05, kOverflowError, kExpSeriesLocation},
      {1, 0, kDivisionByZero, 120},
      {1, 1e-310, kOverflowError, 120},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.df);
    const long lines_before = lines_ended();
    EXPECT_EQ(raised_by([&] { find_critical_chi_square(rt, c.df, c.p); }),
              (RaisedError{c.number, c.location}));
    EXPECT_EQ(lines_ended(), lines_before);
  }
}

}  // namespace
}  // namespace bonferroni::test_support
