/*
 * Checks the critical chi-square search and the upper tail it inverts, against decimal texts
 * instead of exact doubles. The search evaluates the tail once per pass, ending one console line
 * each time. The tail changes from a power series to an asymptotic one as chi grows, and several
 * cases sit at that change, where the search can come to rest.
 */
#include <gtest/gtest.h>

#include "math/chi_square.hpp"
#include "math/series.hpp"
#include "support/math_fixture.hpp"

namespace bonferroni::testing {
namespace {

class MathChiSquare : public MathTest {};

struct SearchCase {
  const char* name;
  double df;
  double p;
  // Kept as text so that each case sets its own number of digits: four in 37.32, eight in
  // 1591.2150, where a double would lose the final zero.
  const char* expected;
  int passes;  // 0: not given
};

const SearchCase kChiCases[] = {
    {"1 df", 1, 0.05, "3.8414703", 26},
    {"10 df", 10, 0.05, "18.307069", 29},
    {"1 df, 5 comparisons", 1, 0.01, "6.6349698", 0},
    {"10 df, 5 comparisons", 10, 0.01, "23.209386", 0},
    {"1 df, 10 comparisons", 1, 0.005, "7.8796059", 0},
    {"10 df, 10 comparisons", 10, 0.005, "25.188452", 0},
    {"25 df, asymptotic", 25, 0.05, "37.652479", 0},
    {"100 df", 100, 0.05, "124.34211", 0},
    {"1 df at 0.9", 1, 0.9, "0.015790774", 0},
    {"1 df at 1e-9, met relative to the rate", 1, 1e-9, "37.32", 0},
    {"1500 df", 1500, 0.05, "1591.2150", 0},
};

TEST_F(MathChiSquare, CriticalValues) {
  for (const SearchCase& c : kChiCases) {
    SCOPED_TRACE(c.name);
    const long lines_before = lines_ended();
    const Counted chi = find_critical_chi_square_counted(rt, c.df, c.p);
    EXPECT_TRUE(MatchesDigits(c.expected, chi.value));
    if (c.passes != 0) {
      EXPECT_EQ(chi.count, c.passes);
    }
    // No extra line here, unlike the F search, which evaluates its start value twice.
    EXPECT_EQ(lines_ended() - lines_before, chi.count);
  }
}

// The two series meet at h = 13 (chi = 26) with a small jump of the tail; a
// rate inside the jump leaves the search standing at 26.
const SearchCase kStandstillCases[] = {
    {"1 df", 1, 0.01 / 20000, "26", 0},
    {"3 df", 3, 0.01 / 1024, "26", 0},
    {"10 df", 10, 0.0037404, "26", 0},
};

// The value is exact because the search stops on the boundary itself, while the number of passes
// it needs varies with the case, so only a range is held.
TEST_F(MathChiSquare, SearchStopsWhenTheStepNoLongerMovesTheValue) {
  for (const SearchCase& c : kStandstillCases) {
    SCOPED_TRACE(c.name);
    const Counted chi = find_critical_chi_square_counted(rt, c.df, c.p);
    EXPECT_EQ(chi.value, 26);
    EXPECT_GE(chi.count, 73);
    EXPECT_LE(chi.count, 82);
  }
}

// At 2 df the exact tail is exp(-chi / 2). For chi = 30 that is 3.0590232e-7, and the offset of
// 4.6e-7 as a share lowers it to 3.0590218e-7.
TEST_F(MathChiSquare, UpperTail) {
  const struct {
    double df, chi;
    const char* expected;
  } cases[] = {
      {2, 30, "3.0590218e-7"},  // asymptotic, ends by itself
      {1, 30, "4.3204601e-8"},
      // Either side of the switch of series: the exact 0.4631047 and 0.4521542,
      // each moved by the offset of log-gamma's constant.
      {26, 26, "0.463105"},    // h = a: power series
      {26, 26.2, "0.452154"},  // h > a: asymptotic
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chi);
    EXPECT_TRUE(MatchesDigits(c.expected, chi_square_upper_tail(rt, c.df, c.chi)));
  }
}

TEST_F(MathChiSquare, NoSeriesWithoutAPositiveProduct) {
  EXPECT_EQ(chi_square_upper_tail(rt, 5, 0), 1);
  EXPECT_EQ(chi_square_upper_tail(rt, 0, 3), 1);
  EXPECT_EQ(row_trimmed(rt.console.page, 1), "");
  EXPECT_EQ(lines_ended(), 0);
}

// 1500 df still succeeds in kChiCases, while 1600 overflows the exponential. The other two fail at
// 1 / p, before a tail is evaluated.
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
    try {
      find_critical_chi_square(rt, c.df, c.p);
      // Without this a search that returned normally would pass unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const RaisedError& e) {
      EXPECT_EQ(e.number, c.number);
      EXPECT_EQ(e.location, c.location);
    }
    EXPECT_EQ(lines_ended(), lines_before);
  }
}

}  // namespace
}  // namespace bonferroni::testing
