/*
 * Checks how a tune's text is read into timed steps and how those steps are then played.
 * read_music is tested for lengths, pitches, the settings it leaves behind and the texts it
 * refuses; play_tune is tested through the scripted platform, which records speaker changes
 * against a virtual clock. One table of expected steps serves both the reading test and the timing
 * test, so a change to the tune's text must be matched there.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/errors.hpp"
#include "runtime/runtime.hpp"
#include "runtime/tune.hpp"
#include "support/raised_error.hpp"
#include "support/runtime_test.hpp"
#include "support/scripted_platform.hpp"

namespace bonferroni {
namespace {

using test_support::row_trimmed;
using test_support::ScriptedPlatform;

constexpr std::string_view kResultTune = "O3L8GD16D-16D16D+DP8L8F+.L8G.";

// Multiplies before dividing and cuts to whole microseconds: 130 ticks give 223134. The tests pass
// the ticks since the tune began, not one step's, so the cut does not add up from step to step.
std::chrono::microseconds ticks_to_time(long long ticks) {
  return std::chrono::microseconds(ticks * 2048 * 1000000LL / 1193180);
}

struct TuneTest : test_support::TrappedRuntimeTest<> {};

struct ExpectedStep {
  // True for a note or a pause, false for the silence that follows a note.
  bool main_step;
  int ticks;
  int frequency;
};

// Nine sounds: each note and its silence, the pause alone.
constexpr ExpectedStep kResultTuneSteps[] = {
    {true, 130, 784}, {false, 18, 0}, {true, 64, 587}, {false, 9, 0},   {true, 64, 554},
    {false, 9, 0},    {true, 64, 587}, {false, 9, 0},  {true, 130, 622}, {false, 18, 0},
    {true, 130, 587}, {false, 18, 0},  {true, 150, 0}, {true, 196, 740}, {false, 27, 0},
    {true, 196, 784}, {false, 27, 0},
};

TEST_F(TuneTest, ResultTuneReadsIntoItsSeventeenSteps) {
  MusicSettings settings;
  const std::vector<SoundStep> steps = read_music(rt, settings, kResultTune);
  // A wrong count must stop the test here, as the loop below indexes the table by step number.
  ASSERT_EQ(steps.size(), std::size(kResultTuneSteps));
  int total = 0;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(steps[i].main_step, kResultTuneSteps[i].main_step);
    EXPECT_EQ(steps[i].ticks, kResultTuneSteps[i].ticks);
    EXPECT_EQ(steps[i].frequency, kResultTuneSteps[i].frequency);
    total += steps[i].ticks;
  }
  EXPECT_EQ(total, 1259);
  EXPECT_EQ(settings.octave, 3);
  EXPECT_EQ(settings.default_length, 8);
}

TEST_F(TuneTest, SoundedFrequencyIsTheClockOverAWholeDivisor) {
  // The tones heard, to a tenth of a hertz.
  const std::pair<int, double> heard[] = {
      {784, 784.5}, {587, 587.2}, {554, 554.2}, {622, 622.1}, {740, 740.2}};
  for (const auto& [frequency, hertz] : heard) {
    EXPECT_NEAR(sounded_frequency(frequency), hertz, 0.05) << frequency;
  }
  // 1193180 / 784 is 1521.9, cut to the divisor 1521, so the tone heard is about 784.47 Hz.
  EXPECT_EQ(sounded_frequency(784), 1193180.0 / 1521);
}

TEST_F(TuneTest, PlayingSoundsEachStepAtItsTimeAndReturnsWithOneTickLeft) {
  play_tune(rt, kResultTune);
  // Every change of the speaker, in virtual time; silences that follow a
  // silence change nothing.
  std::vector<ScriptedPlatform::Tone> expected;
  long long elapsed = 0;
  for (const ExpectedStep& step : kResultTuneSteps) {
    const double hertz = step.frequency != 0 ? sounded_frequency(step.frequency) : 0;
    // The first step is a note, so the left test holds and back() is not reached while the list is
    // empty. The pause is the one step dropped, as it follows a note's silence: 17 steps make 16
    // changes.
    if (hertz != 0 || expected.back().hertz != 0) {
      expected.push_back({hertz, ticks_to_time(elapsed)});
    }
    elapsed += step.ticks;
  }
  ASSERT_EQ(platform.tones.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(platform.tones[i].hertz, expected[i].hertz);
    EXPECT_EQ(platform.tones[i].start, expected[i].start);
  }
  // The steps add up to 1259 ticks, and the last of them is not waited for; 1258 ticks are about
  // 2159 ms.
  EXPECT_EQ(platform.clock, ticks_to_time(1258));
  EXPECT_GT(platform.clock, std::chrono::milliseconds(2155));
}

TEST_F(TuneTest, SecondPlayingSoundsTheSame) {
  play_tune(rt, kResultTune);
  const std::vector<ScriptedPlatform::Tone> first = platform.tones;
  const auto first_length = platform.clock;
  // The recording is cleared but the virtual clock runs on, so the starts below are shifted back
  // by the length of the first playing.
  platform.tones.clear();
  play_tune(rt, kResultTune);
  ASSERT_EQ(platform.tones.size(), first.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(platform.tones[i].hertz, first[i].hertz);
    EXPECT_EQ(platform.tones[i].start - first_length, first[i].start);
  }
}

TEST_F(TuneTest, NoteLengthsAtTempo120) {
  struct Case {
    std::string_view text;
    std::vector<int> ticks;
  };
  // The figures fit a split of seven eighths sound and one eighth silence, each cut to whole units
  // and then taken at 1.5 ticks a unit, cut again. C8.. has 175 units: 153 and 21, so 229 and 31
  // ticks. At 5 units the silence is 0 and its step is left out.
  const Case cases[] = {
      {"L4C", {262, 37}},        // quarter: 200 units
      {"C1", {1050, 150}},       // whole: 800 units
      {"C8..", {229, 31}},       // 100 + 50 + 25 units
      {"P4.", {450}},            // a dotted quarter pause: 300 units, silent
      {"T255C64", {6}},          // 5 units: the silence rounds away
      {"c0 d", {262, 37, 262, 37}},  // 0 is the default length; blanks between commands
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    MusicSettings settings;
    std::vector<int> ticks;
    for (const SoundStep& step : read_music(rt, settings, c.text)) ticks.push_back(step.ticks);
    EXPECT_EQ(ticks, c.ticks);
  }
}

TEST_F(TuneTest, NotesTakeTheirOctaveAndAccidentals) {
  struct Case {
    std::string_view text;
    int frequency;
  };
  const Case cases[] = {
      {"O6B", 7902}, {"O0C", 65}, {"O3A", 880}, {"O3B-", 932},
      {"O3G#", 831}, {"O3G+", 831},    {"O4C", 1047}, {"o3e", 659},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Fresh settings for each text, so an octave set by one case does not reach the next.
    MusicSettings settings;
    EXPECT_EQ(read_music(rt, settings, c.text).front().frequency, c.frequency);
  }
}

TEST_F(TuneTest, RefusedTextsRaiseIllegalFunctionCall) {
  // The numbers lie just outside their ranges or are left out; C-, F-, B# and E+ name notes that
  // have no black key.
  for (std::string_view text : {"X", "O7", "O", "L0", "L65", "P", "P65", "C65", "C-", "F-",
                                "B#", "E+", "MN", "N12", "T31", ">C"}) {
    SCOPED_TRACE(text);
    MusicSettings settings;
    // raised_by gives number 0 when nothing is raised, so a text that is accepted fails this
    // comparison.
    EXPECT_EQ(test_support::raised_by([&] { read_music(rt, settings, text); }).number,
              kIllegalFunctionCall);
  }
}

TEST_F(TuneTest, BreakDuringTheTuneStopsWithTheSpeakerOff) {
  platform.press_break();
  EXPECT_THROW(play_tune(rt, kResultTune), ProgramEnded);
  ASSERT_FALSE(platform.tones.empty());
  // The first note had already started when the break was noticed, so the stop has a tone to
  // silence.
  EXPECT_EQ(platform.tones.front().hertz, sounded_frequency(784));
  EXPECT_EQ(platform.tones.back().hertz, 0);
  EXPECT_EQ(rt.console.page().at(1, 1).character, '*');
}

TEST_F(TuneTest, BreakDuringTheTuneWaitsForAKeyLikeAtAPrompt) {
  platform.press_break();
  // Queued behind the break, so it is there to answer the key pause that follows the break text.
  platform.type("k");
  try {
    play_tune(rt, kResultTune);
    ADD_FAILURE() << "the tune went on after the break";
  } catch (const ProgramEnded& ended) {
    EXPECT_EQ(ended.status, kBreakStatus);
  }
  EXPECT_EQ(row_trimmed(rt.console.page(), 1), std::string(kBreakText));
  EXPECT_EQ(row_trimmed(rt.console.page(), 2), std::string(kHitAnyKeyText));
  EXPECT_EQ(platform.keys_left(), 0u) << "the key pause ended before its key";
}

}  // namespace
}  // namespace bonferroni
