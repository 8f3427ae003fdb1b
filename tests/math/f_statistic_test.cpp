/*
 * Pins the F search, its tail and the critical r to exact doubles, and the searches to their pass
 * counts. A search picks a start value, prepares the tail there once, then evaluates that
 * preparation at new values of F until the tail meets p or the step no longer moves F. The tests
 * check this path whole and in parts: start, series length, preparation, evaluation and errors.
 * Evaluations write to the console behind rt, so counting ended lines shows how many were run.
 */
#include <string>

#include <gtest/gtest.h>

#include "math/f_statistic.hpp"
#include "math/r_statistic.hpp"
#include "math/refined_sqrt.hpp"
#include "math/series.hpp"
#include "support/math_fixture.hpp"

namespace bonferroni::test_support {
namespace {

class MathF : public MathTest {};

struct SearchCase {
  const char* name;
  double top_df;
  double bottom_df;
  double p;
  double f;       // to the last bit
  double t;       // the refined root of F, for one top df; 0: not given
  int passes;
};

const SearchCase kFCases[] = {
    {"t 10 df", 1, 10, 0.05, 4.9645994783393075, 2.2281381192240546, 28},
    {"F 3 and 12", 3, 12, 0.05, 3.4902936810415346, 0, 27},
    {"t 20 df (for r)", 1, 20, 0.05, 4.3512395684971166, 2.0859625040966381, 28},
    {"t 10 df, 5 comparisons", 1, 10, 0.01, 10.04427514070205, 3.1692704429729641, 24},
    {"F 3 and 12, 5 comparisons", 3, 12, 0.01, 5.9525492712578272, 0, 28},
    {"t 10 df, 10 comparisons", 1, 10, 0.005, 12.826449847757935, 3.5814033349733085, 28},
    {"F 3 and 12, 10 comparisons", 3, 12, 0.005, 7.2257646373142714, 0, 25},
    {"t 1 df climbs from far below", 1, 1, 0.05, 161.44773559441342, 12.706208545211801, 67},
    {"t 100 df below F = 1", 1, 100, 0.9, 0.015871195221337956, 0.125980931975192, 37},
    {"F 4900 and 4900", 4900, 4900, 0.05, 1.0481223748403083, 0, 37},
};

TEST_F(MathF, CriticalValues) {
  for (const SearchCase& c : kFCases) {
    SCOPED_TRACE(c.name);
    // The line count runs on through the loop, so each case needs its own mark to subtract.
    const long lines_before = lines_ended();
    const Counted f = find_critical_f_counted(rt, c.top_df, c.bottom_df, c.p);
    EXPECT_EQ(f.value, c.f);
    // With one top df, F is t squared, so its root is the critical t: 4.9646 at 1 and 10 df gives
    // 2.2281.
    if (c.t != 0) {
      EXPECT_EQ(refined_sqrt(rt, f.value), c.t);
    }
    EXPECT_EQ(f.count, c.passes);
    // The start value is evaluated twice: once by the preparation.
    EXPECT_EQ(lines_ended() - lines_before, f.count + 1);
  }
}

// r is the root of F / (F + df) at the F for 1 and 20 df in kFCases: 4.35124 / 24.35124 =
// 0.178687, whose root is 0.422713.
TEST_F(MathF, CriticalR) {
  const struct {
    double p;
    double r;
  } cases[] = {{0.05, 0.42271334718830461}, {0.01, 0.53679984556120042}, {0.005, 0.57626772114226177}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.p);
    EXPECT_EQ(find_critical_r(rt, 20, c.p), c.r);
  }
}

// A step too small to move the value ends the search where it stands.
TEST_F(MathF, SearchStopsWhenTheStepNoLongerMovesTheValue) {
  // With equal degrees of freedom F and 1 / F have the same distribution, so half the probability
  // lies above 1 and the answer at p = 0.5 is 1.
  const struct {
    const char* name;
    double top_df, bottom_df, p;
    int passes;
  } cases[] = {{"t 1 df at 0.5", 1, 1, 0.5, 77}, {"F 7 and 7 at 0.5", 7, 7, 0.5, 77}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Counted f = find_critical_f_counted(rt, c.top_df, c.bottom_df, c.p);
    EXPECT_EQ(f.value, 1);
    EXPECT_EQ(f.count, c.passes);
  }
}

// At 1 and 1 df the critical t is near 2 / (pi p), about 63662 for p = 1e-5, so F has to reach
// 4e9.
TEST_F(MathF, LongClimbDoublesItsStep) {
  const Counted f = find_critical_f_counted(rt, 1, 1, 0.05 / 5000);
  EXPECT_EQ(f.value, 4052867785.2180223);
  EXPECT_EQ(refined_sqrt(rt, f.value), 63662.137768205852);
  EXPECT_EQ(f.count, 1050);
}

// At 2 and 2 df the exact tail is 1 / (1 + F), so 0.5 and 0.25. Both results fall short by the
// same share, 4.6e-7, the offset log_gamma shows at 1.
TEST_F(MathF, TailAtGivenRatios) {
  const struct {
    double top_df, bottom_df, f;
    double expected;
  } cases[] = {{2, 2, 1, 0.49999976921158257},
               {2, 2, 3, 0.24999988460579098},
               {3, 12, 3.4903, 0.049999784246249374}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.f);
    const PreparedFTail tail = f_tail_prepare(rt, c.top_df, c.bottom_df, c.f);
    EXPECT_EQ(tail.probability, c.expected);
    // This must stop the test, because dereferencing an empty optional on the next line is
    // undefined.
    ASSERT_TRUE(tail.preparation.has_value());
    EXPECT_EQ(f_tail_evaluate(rt, *tail.preparation, c.f), tail.probability);
  }
}

// kFCases has the answers, 161.45 and 0.0159: one above its start and one below, so the search
// must move both ways.
TEST_F(MathF, SearchStartValues) {
  const struct {
    double top_df, bottom_df, p;
    double start;
  } cases[] = {
      {1, 1, 0.05, 2.9957322735599448},   // ln 20, far below the answer
      {1, 100, 0.9, 1.0536051565782634},  // above 1, with the answer below it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    EXPECT_EQ(f_search_start(rt, c.top_df, c.bottom_df, c.p).start, c.start);
  }
}

TEST_F(MathF, SeriesLengthNearTheCriticalValue) {
  // F(3, 12) at 3.4903: a = 1.5, b = 6, x = b / (a F + b).
  int terms = 0;
  // 7.5 is a + b, and x comes to 6 / 11.23545 = 0.534.
  f_series_sum(7.5, 6, 6 / (1.5 * 3.4903 + 6), [&terms](double) { ++terms; });
  EXPECT_EQ(terms, 61);
}

// A search may cross F = 1 on one preparation: at 1 and 100 df with p = 0.9 it goes from 1.05 to
// 0.016.
TEST_F(MathF, PreparationIsIndependentOfTheOrientation) {
  // Prepared below F = 1, evaluated above it, and the other way round.
  const PreparedFTail low = f_tail_prepare(rt, 3, 12, 0.5);
  const PreparedFTail high = f_tail_prepare(rt, 3, 12, 3.4903);
  ASSERT_TRUE(low.preparation && high.preparation);
  EXPECT_EQ(f_tail_evaluate(rt, *low.preparation, 3.4903), high.probability);
  EXPECT_EQ(f_tail_evaluate(rt, *high.preparation, 0.5), low.probability);
}

TEST_F(MathF, NoPreparationWithoutAPositiveProduct) {
  const PreparedFTail tail = f_tail_prepare(rt, 3, 12, 0);
  EXPECT_EQ(tail.probability, 1);
  EXPECT_FALSE(tail.preparation.has_value());
  EXPECT_EQ(row_trimmed(rt.console.page(), 1), "");
  EXPECT_EQ(lines_ended(), 0);
}

TEST_F(MathF, EveryEvaluationLeavesOneExpLine) {
  rt.console.place_cursor(3, 1);
  f_tail_prepare(rt, 2, 2, 3);
  // The SUM and LOG texts before it were each overwritten from column 1.
  const std::string row = row_trimmed(rt.console.page(), 3);
  EXPECT_EQ(row.substr(0, 5), "EXP  ");
  EXPECT_EQ(row.find_first_of("SL"), std::string::npos) << row;
  EXPECT_EQ(rt.console.cursor_row, 4);
  EXPECT_EQ(row_trimmed(rt.console.page(), 4), "");
}

// 4900 and 4900 df still succeed in kFCases. The exponential overflows before its line is ended,
// hence the count of 0.
TEST_F(MathF, LargeDegreesOfFreedomOverflowAtTheFirstEvaluation) {
  EXPECT_EQ(raised_by([&] { find_critical_f(rt, 5000, 5000, 0.05); }),
            (RaisedError{kOverflowError, kExpSeriesLocation}));
  EXPECT_EQ(lines_ended(), 0);
}

// 1 / p fails first: 0 divides by zero, while 1e-310 has the reciprocal 1e310, past the largest
// double, about 1.8e308.
TEST_F(MathF, RateFailuresAtTheSearchSetUp) {
  const struct {
    double p;
    std::int16_t number;
  } cases[] = {{0, kDivisionByZero}, {1e-310, kOverflowError}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.p);
    EXPECT_EQ(raised_by([&] { find_critical_f(rt, 3, 12, c.p); }), (RaisedError{c.number, 100}));
  }
}

TEST_F(MathF, LargeBottomDf) {
  const Counted f = find_critical_f_counted(rt, 1, 32767, 0.05);
  EXPECT_EQ(f.value, 3.8417405712193218);
  EXPECT_EQ(refined_sqrt(rt, f.value), 1.9600358596768892);
  EXPECT_EQ(f.count, 33);
}

}  // namespace
}  // namespace bonferroni::test_support
