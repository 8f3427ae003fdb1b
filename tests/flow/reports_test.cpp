/*
 * Checks the layout of results on the screen page and in the printer's bytes. Each test calls the
 * screen routine first and its printing counterpart second with the same plan, then compares page
 * rows, cursor row and printer bytes with exact text. The fixture's plan is a single comparison,
 * which a test replaces when it needs a split.
 */
#include <gtest/gtest.h>

#include "runtime/runtime.hpp"
#include "flow/reports.hpp"
#include "flow/working_values.hpp"
#include "support/runtime_test.hpp"
#include "support/scripted_platform.hpp"

namespace bonferroni {
namespace {

using test_support::row_trimmed;

struct ReportTest : test_support::RuntimeTest<> {
  ComparisonPlan plan{0.05, 1, 1, 0.05};
  DegreesOfFreedom degrees;
};

TEST_F(ReportTest, FieldsRoundTheFDegreesOfFreedomAndOverflowWideValues) {
  // Both values end in one half, so the expected 3 and 13 pin halves going up; rounding to even
  // would give 2 and 12.
  degrees.top_df = 2.5;
  degrees.bottom_df = 12.5;
  show_result(rt, StatisticKind::kF, plan, degrees, 12345.678);
  EXPECT_EQ(row_trimmed(rt.console.page(), 1),
            "For probability 0.050000, the critical value of F(  3,  13)");
  // The fixed form keeps every digit behind its percent sign, while the exponent form rounds
  // 0.12345678 to seven digits.
  EXPECT_EQ(row_trimmed(rt.console.page(), 2), "   = %12345.6780  (0.1234568D+05)");
  EXPECT_EQ(row_trimmed(rt.console.page(), 3), "");
  EXPECT_EQ(rt.console.cursor_row, 4);
  print_result(rt, StatisticKind::kF, plan, degrees, 12345.678);
  EXPECT_EQ(platform.printer_bytes,
            "For probability 0.050000, critical value of F(  3,  13)\r\n"
            "   = %12345.6780  (0.1234568D+05)\n\r\n");
}

TEST_F(ReportTest, OneComparisonHasNoRateSplitButStillTheEmptyRowAndTune) {
  rt.console.place_cursor(3, 1);
  announce_result(rt, plan);
  EXPECT_EQ(rt.console.cursor_row, 4);
  EXPECT_FALSE(platform.tones.empty());
  for (int row = 1; row <= 5; ++row) EXPECT_EQ(row_trimmed(rt.console.page(), row), "");
  print_rate_split(rt, plan);
  EXPECT_EQ(platform.printer_bytes, "");
}

TEST_F(ReportTest, RateSplitFollowsTheEmptyRowOnScreenAndStandsAloneOnPaper) {
  // Ten comparisons share the rate: 0.05 / 10 = 0.005 for each.
  plan = ComparisonPlan{0.05, 10, 10, 0.005};
  announce_result(rt, plan);
  EXPECT_EQ(row_trimmed(rt.console.page(), 2),
            "E/w alpha .050 divided among 10 comparisons = p/c alpha .005000");
  EXPECT_EQ(rt.console.cursor_row, 3);
  print_rate_split(rt, plan);
  EXPECT_EQ(platform.printer_bytes,
            "E/w alpha .050 divided among 10 comparisons = p/c alpha .005000\r\n");
}

}  // namespace
}  // namespace bonferroni
