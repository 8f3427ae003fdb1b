// Progress texts wait in a record until something can see them. Whole requests
// of every statistic run twice on a clock that ticks at every step, once with
// the texts waiting and once with every text written at once, and every frame
// and the last page must agree.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>

#include "runtime/errors.hpp"
#include "runtime/runtime.hpp"
#include "flow/program.hpp"
#include "support/program_run.hpp"
#include "support/scripted_platform.hpp"

namespace bonferroni::test_support {
namespace {

using std::chrono::microseconds;

struct Shown {
  std::vector<Page> frames;
  std::vector<microseconds> times;
  Page last;
  std::string printer;
};

Shown run_request(std::string_view answers, microseconds step_time, ProgressWrites writes) {
  ScriptedPlatform platform;
  platform.step_time = step_time;
  platform.keep_frames = true;
  Runtime rt{platform, writes};
  // The introduction's Enter, the request with a printout, and the end.
  platform.type("\r");
  platform.type(answers);
  platform.type("y\r\r6\r");
  try {
    run_program(rt);
    end_program(rt);
  } catch (const ProgramEnded&) {
  }
  return {platform.frames, platform.present_times, rt.console.page(), platform.printer_bytes};
}

void expect_alike(std::string_view answers, microseconds step_time, std::size_t least_frames) {
  const Shown eager = run_request(answers, step_time, ProgressWrites::kAtOnce);
  const Shown deferred = run_request(answers, step_time, ProgressWrites::kWhenSeen);
  ASSERT_GE(eager.frames.size(), least_frames);
  ASSERT_EQ(deferred.frames.size(), eager.frames.size());
  EXPECT_EQ(deferred.times, eager.times);
  for (std::size_t i = 0; i < eager.frames.size(); ++i) {
    ASSERT_TRUE(SamePage(eager.frames[i], deferred.frames[i]))
        << "frame " << i << " at " << eager.times[i].count() << " us";
  }
  EXPECT_TRUE(SamePage(eager.last, deferred.last));
  EXPECT_EQ(deferred.printer, eager.printer);
}

TEST(ProgressDeferral, EveryFrameAsWrittenAtOnce) {
  // A step of a millisecond: every look at the clock draws a frame.
  const struct {
    const char* answers;
    std::size_t least_frames;  // the searches' frames and those of the typed keys
  } cases[] = {
      {"1\r.05\r3\r", 20},         // Z
      {"3\r10\r1\r.05\r2\r", 500},  // F with bottom df 1
      {"3\r3\r12\r.01\r4\r", 40},   // F
      {"4\r20\r.05\r1\r", 70},      // r
      {"5\r10\r.05\r5\r", 40},      // chi-squared across its two series
      {"5\r1\r.05\r1\r", 45},       // chi-squared, 1 df
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answers);
    expect_alike(c.answers, microseconds(1000), c.least_frames);
  }
}

TEST(ProgressDeferral, TheLongTSearchAsWrittenAtOnce) {
  // t with 32767 df: 33 passes of some 300,000 series terms.
  expect_alike("2\r32767\r.05\r1\r", microseconds(1), 300);
}

}  // namespace
}  // namespace bonferroni::test_support
