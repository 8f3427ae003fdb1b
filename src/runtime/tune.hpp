// The result tune: the music settings, the music text reader and play_tune.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace bonferroni {

struct Runtime;

// Lasts from one tune to the next; the start-up puts back the defaults.
// Articulation is always normal and play is always in the foreground: the
// commands that would change them are refused.
struct MusicSettings {
  int tempo = 120;         // quarter notes per minute, 32..255
  int default_length = 4;  // 1..64
  int octave = 4;          // 0..6
};

struct SoundStep {
  bool main_step = true;    // a note or a pause; false for the silence after a note
  std::uint16_t ticks = 0;  // 1 tick = kTickPeriods periods of the timer clock (kTimerClockHz)
  int frequency = 0;        // Hz; 0 is silent
};

inline constexpr int kTickPeriods = 2048;

// Reads a music text into its steps, changing `settings` as its commands say;
// a text the language refuses raises error 5.
std::vector<SoundStep> read_music(Runtime& rt, MusicSettings& settings, std::string_view text);
// The tone a frequency really gets: the timer clock over a whole divisor.
double sounded_frequency(int frequency);
// Sounds the tune and returns when it has been heard; the break key stays live.
void play_tune(Runtime& rt, std::string_view text);

}  // namespace bonferroni
