/*
 * Runs the input dialogs one at a time, apart from the rest of the program. A test queues its
 * whole key script on a recording platform, calls one dialog, then checks the values stored, the
 * bells rung and the rows left on the page. The keys have to be queued before the call, because
 * the dialog reads them as it runs. Together the cases fix which answers are refused, whether a
 * refusal rings, and where the typed value is kept beside its rounded form.
 */
#include <gtest/gtest.h>

#include "runtime/errors.hpp"
#include "flow/dialogs.hpp"
#include "flow/working_values.hpp"
#include "support/program_run.hpp"
#include "support/runtime_test.hpp"

namespace bonferroni {
namespace {

using test_support::find_row;
using test_support::RecordingPlatform;
using test_support::row_trimmed;
using test_support::rows;

// GoogleTest builds a new fixture for each test, so plan and degrees start fresh per test but
// carry over between the cases of a loop. That does no harm, as each case reruns the dialog that
// sets the fields it checks.
struct DialogTest : test_support::RuntimeTest<RecordingPlatform> {
  ComparisonPlan plan;
  DegreesOfFreedom degrees;
};

TEST_F(DialogTest, RateOutsideZeroToOneIsRefusedWithTheMessage) {
  // The fourth answer is a bare Enter, refused like 1, 0 and -1; .999 then ends the rate dialog.
  // The count 0.99 rings too but gets no message, so five bells go with only four refusal rows.
  platform.type("1\r0\r-1\r\r.999\r0.99\r1\r");
  ask_rate_and_comparisons(rt, plan);
  EXPECT_EQ(platform.bells, 5);  // four rates and one count
  EXPECT_EQ(plan.error_rate, 0.999);
  const std::string refusal = "Please enter an overall rate between 0 and 1.";
  const std::string rate = "What experimentwise error rate (decimal, not %)?";
  const std::string count = "How many comparisons do you want to make in this experiment?";
  EXPECT_EQ(rows(rt.console.page(), 1, 11),
            (std::vector<std::string>{rate + " 1", refusal, rate + " 0", refusal, rate + " -1",
                                      refusal, rate, refusal, rate + " .999", count + " 0.99",
                                      count + " 1"}));
}

TEST_F(DialogTest, CountIsShownRoundedAndDividesAsTyped) {
  struct Case {
    std::string_view typed;
    std::int32_t shown;
    double per_comparison_rate;
  };
  // Ties round to the even neighbour, 2.5 to 2 and 3.5 to 4, but the rate is divided by the number
  // typed: 0.05 / 2.5 is 0.02, not 0.025. The last count is the largest signed 32-bit integer.
  const Case cases[] = {
      {"1", 1, 0.05},
      {"2.5", 2, 0.05 / 2.5},
      {"3.5", 4, 0.05 / 3.5},
      {"1.4", 1, 0.05 / 1.4},
      {"40000", 40000, 0.05 / 40000},
      {"2147483647", 2147483647, 0.05 / 2147483647.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    platform.type(".05\r");
    platform.type(c.typed);
    platform.type("\r");
    ask_rate_and_comparisons(rt, plan);
    EXPECT_EQ(plan.error_rate, 0.05);
    EXPECT_EQ(plan.comparisons_shown, c.shown);
    EXPECT_EQ(plan.per_comparison_rate, c.per_comparison_rate);
  }
  EXPECT_EQ(platform.bells, 0);
}

TEST_F(DialogTest, DfThatRoundsToZeroOrLessIsAskedAgainSilently) {
  struct Case {
    std::string_view keys;
    double df;
    std::int16_t shown;
    int prompts;
  };
  // 0.5 ties to the even 0 and is asked again, while 0.6 rounds to 1 and is taken. 32767.4 still
  // rounds down to the largest 16-bit value.
  const Case cases[] = {
      {"0.5\r0.6\r", 0.6, 1, 2},
      {"2.5\r", 2.5, 2, 1},
      {"\r-3\r7.4\r", 7.4, 7, 3},
      {"32767.4\r", 32767.4, 32767, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // A new console puts the first prompt on row 1, so the last prompt's row equals the number of
    // prompts.
    RecordingPlatform fresh;
    Runtime run_time{fresh};
    fresh.type(c.keys);
    ask_df(run_time, degrees, 430);
    EXPECT_EQ(degrees.df, c.df);
    EXPECT_EQ(degrees.df_shown, c.shown);
    EXPECT_EQ(fresh.bells, 0);
    EXPECT_EQ(find_row(run_time.console.page(), "What df ? "), 1);
    EXPECT_EQ(find_row(run_time.console.page(), "What df ? ", c.prompts + 1), 0);
    EXPECT_EQ(find_row(run_time.console.page(), "What df ? ", c.prompts), c.prompts);
  }
}

TEST_F(DialogTest, TopAndBottomDfBelowOneAreAskedAgainSilently) {
  // 0.9 would round to 1 but is refused: here the typed value itself must reach 1, unlike in
  // ask_df, which takes 0.6.
  platform.type("0.9\r1\r0\r12.5\r");
  ask_top_and_bottom_df(rt, degrees);
  EXPECT_EQ(degrees.top_df, 1);
  EXPECT_EQ(degrees.bottom_df, 12.5);
  EXPECT_EQ(platform.bells, 0);
  EXPECT_EQ(rows(rt.console.page(), 1, 5),
            (std::vector<std::string>{"Top df    ? 0.9", "Top df    ? 1", "Bottom df ? 0",
                                      "Bottom df ? 12.5", ""}));
}

TEST_F(DialogTest, PrintoutAnswerTakesItsFirstLetterInEitherCase) {
  struct Case {
    std::string_view keys;
    bool wants_printout;
    int bells;
  };
  // A yes needs one more Enter, for the printer prompt, and a no does not; the check that no keys
  // are left over proves both.
  const Case cases[] = {
      {"y\r\r", true, 0},   {"yes\r\r", true, 0}, {"Y\r\r", true, 0},  {"Yes\r\r", true, 0},
      {"n\r", false, 0},    {"no\r", false, 0},   {"\rn\r", false, 1}, {"x\rn\r", false, 1},
      {"nope\r", false, 0}, {"\rx\ry\r\r", true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    RecordingPlatform fresh;
    Runtime run_time{fresh};
    run_time.console.place_cursor(5, 1);
    fresh.type(c.keys);
    EXPECT_EQ(ask_printout(run_time), c.wants_printout);
    EXPECT_EQ(fresh.bells, c.bells);
    EXPECT_EQ(fresh.keys_left(), 0u);
    // The question, the answers and the printer prompt all took row 5 and are
    // blanked; the cursor waits at its start.
    EXPECT_EQ(row_trimmed(run_time.console.page(), 5), "");
    EXPECT_EQ(row_trimmed(run_time.console.page(), 6), "");
    EXPECT_EQ(run_time.console.cursor_row, 5);
    EXPECT_EQ(run_time.console.cursor_column, 1);
  }
}

TEST_F(DialogTest, PrinterPromptTakesTheBlankedQuestionLine) {
  rt.console.place_cursor(5, 1);
  platform.type("x\ryes\r\r");
  ask_printout(rt);
  const std::string question = "Do you want a printout of this result (Y/N) ?";
  // One page is kept per key awaited, so the seven keys give seven states of row 5, each taken
  // before its key is echoed.
  std::vector<std::string> shown;
  for (const Page& page : platform.pages_at_keys) shown.push_back(row_trimmed(page, 5));
  // Row 5 as each key was awaited: the refused answer is blanked and the
  // question comes back on the same row, then the printer prompt takes it.
  EXPECT_EQ(shown, (std::vector<std::string>{question, question + " x", question, question + " y",
                                             question + " ye", question + " yes",
                                             "Press <ENTER> when printer is ON."}));
}

}  // namespace
}  // namespace bonferroni
