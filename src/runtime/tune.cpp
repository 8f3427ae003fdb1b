/*
 * Turns a music text into timed steps and plays them on the speaker in the foreground. play_tune
 * first has MusicReader parse the whole text, so a refused command raises its error before the
 * first sound. The commands take their letters, numbers and dots from one shared position, and a
 * setting changed by one shapes the notes after it. Playback then walks the steps, holding each
 * tone or silence until its place on the tick scale.
 */
#include "runtime/tune.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <optional>

#include "runtime/errors.hpp"
#include "runtime/runtime.hpp"

namespace bonferroni {
namespace {

// The top octave, C to B by semitones; lower octaves halve these.
constexpr std::array<int, 12> kTopOctaveHz{4186, 4435, 4699, 4978, 5274, 5588,
                                           5920, 6272, 6645, 7040, 7459, 7902};
constexpr int kTopOctave = 6;
constexpr int kLongestNoteValue = 64;
// A whole note lasts this many units divided by the tempo.
constexpr int kWholeNoteUnitsAtTempoOne = 96000;
// Semitones of the letters A to G above C.
constexpr std::array<int, 7> kLetterSemitone{9, 11, 0, 2, 4, 5, 7};

class MusicReader {
 public:
  MusicReader(Runtime& rt, MusicSettings& settings, std::string_view text)
      : rt_(rt), settings_(settings), text_(text) {}

  std::vector<SoundStep> read() {
    // Blanks are skipped only between commands: in "C 4" the note ends at the blank and the 4 is
    // then refused as a command.
    for (skip_blanks(); position_ < text_.size(); skip_blanks()) command();
    return std::move(steps_);
  }

 private:
  void command() {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text_[position_++])));
    if (c >= 'A' && c <= 'G') {
      note(c);
    } else if (c == 'O') {
      settings_.octave = required_number(0, kTopOctave);
    } else if (c == 'L') {
      settings_.default_length = required_number(1, kLongestNoteValue);
    } else if (c == 'T') {
      settings_.tempo = required_number(32, 255);
    } else if (c == 'P') {
      const int units = dotted(note_units(required_number(1, kLongestNoteValue)));
      steps_.push_back(SoundStep{true, ticks_of(units), 0});
    } else {
      refuse();
    }
  }

  void note(char letter) {
    int semitone = kLetterSemitone[static_cast<std::size_t>(letter - 'A')];
    if (position_ < text_.size()) {
      const char mark = text_[position_];
      if (mark == '#' || mark == '+') {
        // Refusing B sharp and C flat also keeps the semitone within 0 to 11, the indexes of
        // kTopOctaveHz.
        if (letter == 'B' || letter == 'E') refuse();
        ++semitone;
        ++position_;
      } else if (mark == '-') {
        if (letter == 'C' || letter == 'F') refuse();
        --semitone;
        ++position_;
      }
    }
    const std::optional<int> value = number();
    if (value && *value > kLongestNoteValue) refuse();
    // A length of 0 counts as none given, so C0 takes the default length.
    const int length = value && *value != 0 ? *value : settings_.default_length;
    const int units = dotted(note_units(length));
    const int frequency = note_frequency(semitone);
    // Seven eighths sound and one eighth is silent. At tempo 120 a quarter note has 96000 / 480 =
    // 200 units: 175 units (262 ticks) of tone, then 25 units (37 ticks) of silence.
    steps_.push_back(SoundStep{true, ticks_of(std::max(units * 7 / 8, 1)), frequency});
    if (units / 8 > 0) steps_.push_back(SoundStep{false, ticks_of(units / 8), 0});
  }

  int note_frequency(int semitone) const {
    const int top = kTopOctaveHz[static_cast<std::size_t>(semitone)];
    const int shift = kTopOctave - settings_.octave;
    // Returning here keeps the rounding below from shifting by -1. In octave 4 a C is 4186 >> 2 =
    // 1046, plus the last bit shifted out, 1047.
    if (shift == 0) return top;
    // Halved `shift` times, the last bit shifted out rounding it up.
    return (top >> shift) + ((top >> (shift - 1)) & 1);
  }

  int note_units(int length) const { return kWholeNoteUnitsAtTempoOne / (settings_.tempo * length); }

  // Each dot adds half of what was added last.
  int dotted(int units) {
    int added = units;
    while (position_ < text_.size() && text_[position_] == '.') {
      ++position_;
      added /= 2;
      units += added;
    }
    return units;
  }

  // The longest note, 96000 / 32 = 3000 units, stays under 6000 however many dots follow, so its
  // ticks fit 16 bits.
  static std::uint16_t ticks_of(int units) { return static_cast<std::uint16_t>(units + units / 2); }

  std::optional<int> number() {
    if (position_ >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[position_]))) {
      return std::nullopt;
    }
    int value = 0;
    while (position_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[position_]))) {
      // Past any valid value the digits only need to stay out of range.
      value = std::min(value * 10 + (text_[position_++] - '0'), 100000);
    }
    return value;
  }

  int required_number(int low, int high) {
    const std::optional<int> value = number();
    if (!value || *value < low || *value > high) refuse();
    // refuse does not return, so a value in range is present here.
    return *value;
  }

  void skip_blanks() {
    while (position_ < text_.size() && text_[position_] == ' ') ++position_;
  }

  [[noreturn]] void refuse() { raise_error(rt_, kIllegalFunctionCall); }

  Runtime& rt_;
  // Changed in place as commands are read, so settings made before a refused command stay.
  MusicSettings& settings_;
  std::string_view text_;
  std::size_t position_ = 0;
  std::vector<SoundStep> steps_;
};

// The time from the start of the tune to the end of `ticks` ticks.
std::chrono::microseconds tick_time(long long ticks) {
  return std::chrono::microseconds(ticks * kTickPeriods * 1000000LL / kTimerClockHz);
}

}  // namespace

std::vector<SoundStep> read_music(Runtime& rt, MusicSettings& settings, std::string_view text) {
  return MusicReader(rt, settings, text).read();
}

// The frequency must not be 0, which would divide by zero; play_tune turns the speaker off for
// those steps instead.
double sounded_frequency(int frequency) {
  return static_cast<double>(kTimerClockHz) / static_cast<double>(kTimerClockHz / frequency);
}

void play_tune(Runtime& rt, std::string_view text) {
  const std::vector<SoundStep> steps = read_music(rt, rt.music, text);
  rt.console.refresh();
  long long total = 0;
  for (const SoundStep& step : steps) total += step.ticks;
  // The caller goes on when the last step has at most one tick left.
  const long long end = std::max(total - 1, 0LL);
  long long elapsed = 0;
  for (const SoundStep& step : steps) {
    if (elapsed >= end) break;
    if (step.frequency != 0) {
      rt.platform.speaker_on(sounded_frequency(step.frequency));
    } else {
      rt.platform.speaker_off();
    }
    const long long until = std::min(elapsed + step.ticks, end);
    // Subtracting two rounded times from the start keeps rounding errors from adding up over the
    // steps.
    if (!rt.platform.pause(tick_time(until) - tick_time(elapsed))) {
      rt.platform.speaker_off();
      stop_for_break(rt);
    }
    elapsed = until;
  }
  rt.platform.speaker_off();
}

}  // namespace bonferroni
