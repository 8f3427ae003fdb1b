/*
 * Plays a fixed script of keys and breaks to the program and records what it does with screen,
 * sound and printer. Time is a simulated clock that moves only when the program polls for a break
 * or pauses, so runs do not depend on real time. Waiting, polling and pausing share the script and
 * one break flag, while bells, tones and printer closes also go into a common event list that
 * shows their order.
 */
#include "support/scripted_platform.hpp"

#include <utility>

namespace bonferroni::test_support {

void ScriptedPlatform::type(std::string_view text) {
  for (char c : text) script_.push_back(Event{false, Key::from_byte(static_cast<std::uint8_t>(c))});
}

void ScriptedPlatform::press(ExtendedKey key, std::uint8_t byte) {
  script_.push_back(Event{false, Key::from_extended(key, byte)});
}

void ScriptedPlatform::press_break() { script_.push_back(Event{true, Key{}}); }

void ScriptedPlatform::present(const Page& page) {
  ++presents;
  present_times.push_back(clock);
  if (keep_frames) frames.push_back(page);
  last_presented = page;
}

void ScriptedPlatform::bell() {
  ++bells;
  events.push_back("bell");
}

KeyWait ScriptedPlatform::wait_key(Key& key) {
  // A break already due comes before the script and uses up none of it. This check also advances
  // the clock by one step.
  if (break_pending()) return KeyWait::kBreak;
  if (script_.empty()) return KeyWait::kEndOfInput;
  const Event event = script_.front();
  script_.pop_front();
  if (event.is_break) return KeyWait::kBreak;
  key = event.key;
  return KeyWait::kKey;
}

void ScriptedPlatform::discard_keys() {
  // Keys typed ahead are the ones already due; the script's later keys stand
  // for keys typed after the program asks, so nothing is dropped here.
}

bool ScriptedPlatform::break_pending() {
  clock += step_time;
  // A countdown of 3 lets two polls pass and raises the break on the third; -1 then keeps it from
  // firing again.
  if (break_countdown_ > 0 && --break_countdown_ == 0) {
    break_flag_ = true;
    break_countdown_ = -1;
  }
  const bool pending = break_flag_;
  // Reading the flag clears it, so one break is reported once.
  break_flag_ = false;
  return pending;
}

std::chrono::steady_clock::time_point ScriptedPlatform::now() {
  return std::chrono::steady_clock::time_point(clock);
}

bool ScriptedPlatform::pause(std::chrono::microseconds length) {
  // A break next in the script cuts the pause short without moving the clock; the flag stays set
  // for the next poll or key wait to report.
  if (!script_.empty() && script_.front().is_break) {
    script_.pop_front();
    break_flag_ = true;
    return false;
  }
  clock += length;
  return true;
}

void ScriptedPlatform::speaker_on(double hertz) {
  tones.push_back(Tone{hertz, clock});
  // Adding 0.5 before the cut rounds to the nearest hertz: 440.6 is logged as 441.
  events.push_back("tone " + std::to_string(static_cast<int>(hertz + 0.5)));
}

void ScriptedPlatform::speaker_off() {
  // Silence is recorded as a tone of 0 hertz, and only after a sounding one, so repeated calls add
  // nothing.
  if (!tones.empty() && tones.back().hertz != 0) tones.push_back(Tone{0, clock});
}

PrinterStatus ScriptedPlatform::printer_write(std::uint8_t byte) {
  // With a failure at 2, two bytes are accepted and the third is refused; refused bytes are not
  // counted, so later ones fail too.
  if (printer_failure_ && printer_written_ >= printer_failure_at_) return *printer_failure_;
  ++printer_written_;
  bytes_since_close_ = true;
  printer_bytes.push_back(static_cast<char>(byte));
  return PrinterStatus::kOk;
}

PrinterStatus ScriptedPlatform::close_printer_device() {
  ++device_closes;
  events.push_back("printer-close");
  const bool job = bytes_since_close_;
  bytes_since_close_ = false;
  // A planned close failure needs bytes written since the last close, and the exchange clears it
  // so that it is reported once. Closing without such bytes leaves it waiting.
  if (job && close_failure_) return *std::exchange(close_failure_, std::nullopt);
  return PrinterStatus::kOk;
}

std::string row_text(const Page& page, int row) {
  std::string text;
  for (const PageCell& cell : page.row(row)) text.push_back(static_cast<char>(cell.character));
  return text;
}

std::string row_trimmed(const Page& page, int row) {
  std::string text = row_text(page, row);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::uint8_t attribute_at(const Page& page, int row, int column) {
  return page.at(row, column).attribute;
}

}  // namespace bonferroni::test_support
