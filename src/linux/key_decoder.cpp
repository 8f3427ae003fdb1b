#include "linux/key_decoder.hpp"

#include <array>
#include <cstdint>

#include "linux/cp437.hpp"

namespace bonferroni {
namespace {

constexpr char kEsc = 0x1B;
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kDeleteByte = 127;
// A sequence longer than this is garbage, not a key still arriving.
constexpr std::size_t kLongestSequence = 32;

using E = ExtendedKey;

constexpr Key unknown() { return Key::from_extended(E::kUnknown); }

// Modifier bits of the xterm parameter ";m": m - 1.
constexpr int kShiftBit = 1;
constexpr int kCtrlBit = 4;

bool is_navigation(E key) {
  switch (key) {
    case E::kUp: case E::kDown: case E::kLeft: case E::kRight: case E::kHome:
    case E::kEnd: case E::kInsert: case E::kDelete: case E::kPageUp: case E::kPageDown:
      return true;
    default:
      return false;
  }
}

std::optional<E> with_ctrl(E key) {
  switch (key) {
    case E::kLeft: return E::kCtrlLeft;
    case E::kRight: return E::kCtrlRight;
    case E::kHome: return E::kCtrlHome;
    case E::kEnd: return E::kCtrlEnd;
    case E::kPageDown: return E::kCtrlPageDown;
    default: return std::nullopt;
  }
}

// A base key and the modifier parameter (1 = none) as one PC key. Shift does
// not change the grey keys, as on the PC; Ctrl gives the five Ctrl keys the
// editor knows; anything else is unknown.
Key modified(E base, int modifier) {
  const int bits = modifier > 1 ? modifier - 1 : 0;
  if (bits == 0) return Key::from_extended(base);
  if (bits == kShiftBit && is_navigation(base)) return Key::from_extended(base);
  if ((bits & ~kShiftBit) == kCtrlBit) {
    if (const auto ctrl = with_ctrl(base)) return Key::from_extended(*ctrl);
  }
  return unknown();
}

std::optional<E> tilde_key(int number) {
  switch (number) {
    case 1: case 7: return E::kHome;
    case 2: return E::kInsert;
    case 3: return E::kDelete;
    case 4: case 8: return E::kEnd;
    case 5: return E::kPageUp;
    case 6: return E::kPageDown;
    case 11: return E::kF1;
    case 12: return E::kF2;
    case 13: return E::kF3;
    case 14: return E::kF4;
    case 15: return E::kF5;
    case 17: return E::kF6;
    case 18: return E::kF7;
    case 19: return E::kF8;
    case 20: return E::kF9;
    case 21: return E::kF10;
    case 23: return E::kF11;
    case 24: return E::kF12;
    default: return std::nullopt;
  }
}

std::optional<E> letter_key(char final) {
  switch (final) {
    case 'A': return E::kUp;
    case 'B': return E::kDown;
    case 'C': return E::kRight;
    case 'D': return E::kLeft;
    case 'H': return E::kHome;
    case 'F': return E::kEnd;
    case 'P': return E::kF1;
    case 'Q': return E::kF2;
    case 'R': return E::kF3;
    case 'S': return E::kF4;
    default: return std::nullopt;
  }
}

// The numeric parameters of a sequence; none when it holds anything but
// digits and semicolons. An empty parameter counts as 0.
std::optional<std::array<int, 2>> parameters(std::string_view text, int& count) {
  std::array<int, 2> values{0, 0};
  count = text.empty() ? 0 : 1;
  for (char c : text) {
    if (c == ';') {
      if (++count > 2) return std::nullopt;
    } else if (c >= '0' && c <= '9') {
      int& value = values[count - 1];
      if (value > 1000) return std::nullopt;
      value = value * 10 + (c - '0');
    } else {
      return std::nullopt;
    }
  }
  return values;
}

// The modifier of a letter-final sequence: "1;m", or the older bare "m".
int letter_modifier(const std::array<int, 2>& values, int count) {
  if (count == 2) return values[1];
  if (count == 1) return values[0];
  return 1;
}

Key decode_csi(std::string_view params, std::string_view intermediates, char final) {
  int count = 0;
  const auto values = parameters(params, count);
  if (!values || !intermediates.empty()) return unknown();
  if (final == 'Z') return count == 0 ? Key::from_extended(E::kShiftTab) : unknown();
  if (final == '~' || final == '^' || final == '@') {
    const auto base = tilde_key((*values)[0]);
    if (!base || count == 0) return unknown();
    if (final == '~') return modified(*base, count == 2 ? (*values)[1] : 1);
    // rxvt marks Ctrl with '^' and Ctrl+Shift with '@' instead of ";m".
    if (count != 1) return unknown();
    return modified(*base, final == '^' ? 5 : 6);
  }
  if (const auto base = letter_key(final)) return modified(*base, letter_modifier(*values, count));
  return unknown();
}

Key decode_ss3(std::string_view params, std::string_view intermediates, char final) {
  int count = 0;
  const auto values = parameters(params, count);
  if (!values || !intermediates.empty()) return unknown();
  // The keypad in application mode, should the terminal have been left so.
  if (count == 0) {
    if (final == 'M') return Key::from_byte(13);
    if (final >= 'j' && final <= 'y') {
      static constexpr std::string_view kKeypad = "*+,-./0123456789";
      return Key::from_byte(static_cast<std::uint8_t>(kKeypad[final - 'j']));
    }
    // rxvt: Ctrl with the arrows.
    if (final == 'c') return Key::from_extended(E::kCtrlRight);
    if (final == 'd') return Key::from_extended(E::kCtrlLeft);
  }
  if (const auto base = letter_key(final)) return modified(*base, letter_modifier(*values, count));
  return unknown();
}

bool is_parameter(char c) { return c >= 0x30 && c <= 0x3F; }
bool is_intermediate(char c) { return c >= 0x20 && c <= 0x2F; }
bool is_final(char c) { return c >= 0x40 && c <= 0x7E; }
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_control(char c) {
  const auto b = static_cast<std::uint8_t>(c);
  return b < 0x20 || b >= 0x7F;
}

}  // namespace

std::optional<Key> KeyDecoder::take() {
  if (skipping_ != Skipping::kNo) skip_rest();
  if (held_.empty()) return std::nullopt;
  const Match m = match();
  if (m.kind == Match::kNeedMore) return std::nullopt;
  held_.erase(0, m.length);
  skipping_ = m.skip;
  if (skipping_ != Skipping::kNo) skip_rest();
  return m.key;
}

void KeyDecoder::skip_rest() {
  // The same grammar as match_sequence: parameters, then intermediates.
  std::size_t i = 0;
  if (skipping_ == Skipping::kParameters) {
    while (i < held_.size() && is_parameter(held_[i])) ++i;
  }
  const std::size_t parameters_end = i;
  while (i < held_.size() && is_intermediate(held_[i])) ++i;
  if (i < held_.size()) {
    // The final byte ends the sequence; any other byte is a key of its own.
    if (is_final(held_[i])) ++i;
    skipping_ = Skipping::kNo;
  } else if (i > parameters_end) {
    skipping_ = Skipping::kIntermediates;
  }
  held_.erase(0, i);
}

std::optional<Key> KeyDecoder::take_incomplete() {
  skipping_ = Skipping::kNo;
  if (held_.empty()) return std::nullopt;
  if (held_[0] != kEsc) {
    // The start of a UTF-8 character that never finished.
    held_.clear();
    return unknown();
  }
  if (held_.size() == 1 || held_[1] == kEsc) {
    held_.erase(0, 1);
    return Key::from_byte(27);
  }
  if (held_.size() == 2 && held_[1] == 'O') {
    held_.clear();
    return Key::from_extended(E::kAltLetter, 'O');
  }
  held_.clear();
  return unknown();
}

KeyDecoder::Match KeyDecoder::match() const {
  const auto first = static_cast<std::uint8_t>(held_[0]);
  if (!terminal_) return {Match::kKey, Key::from_byte(first), 1};
  if (first == kDeleteByte || first == kBackspace) return {Match::kKey, Key::from_byte(kBackspace), 1};
  if (held_[0] == kEsc) return match_escape();
  if (first < 0x80) return {Match::kKey, Key::from_byte(first), 1};
  return match_utf8();
}

KeyDecoder::Match KeyDecoder::match_escape() const {
  if (held_.size() < 2) return {};
  const char second = held_[1];
  if (second == '[') return match_csi();
  if (second == 'O') return match_sequence(decode_ss3);
  if (is_letter(second)) {
    return {Match::kKey, Key::from_extended(E::kAltLetter, static_cast<std::uint8_t>(second)), 2};
  }
  // Esc, then a key that is not part of a sequence: the Esc key alone.
  if (is_control(second)) return {Match::kKey, Key::from_byte(27), 1};
  return {Match::kKey, unknown(), 2};
}

KeyDecoder::Match KeyDecoder::match_csi() const {
  // The Linux console's F1 to F5: Esc [ [ A to E.
  if (held_.size() >= 3 && held_[2] == '[') {
    if (held_.size() < 4) return {};
    const char last = held_[3];
    if (last >= 'A' && last <= 'E') {
      constexpr E kKeys[] = {E::kF1, E::kF2, E::kF3, E::kF4, E::kF5};
      return {Match::kKey, Key::from_extended(kKeys[last - 'A']), 4};
    }
    return {Match::kKey, unknown(), is_control(last) ? 3u : 4u};
  }
  return match_sequence(decode_csi);
}

KeyDecoder::Match KeyDecoder::match_sequence(SequenceDecoder decode) const {
  std::size_t i = 2;
  while (i < held_.size() && is_parameter(held_[i])) ++i;
  const std::size_t params_end = i;
  while (i < held_.size() && is_intermediate(held_[i])) ++i;
  if (i > kLongestSequence) {
    // Too long to be a key, ended or not: one unknown key, and the rest that
    // may still arrive in later reads is dropped with it, never typed. Judged
    // by the sequence's own bytes, so where the reads split it cannot matter.
    return {Match::kKey, unknown(), i,
            i > params_end ? Skipping::kIntermediates : Skipping::kParameters};
  }
  if (i == held_.size()) return {};
  // A byte that cannot be part of the sequence ends it, and is a key of its own.
  if (!is_final(held_[i])) return {Match::kKey, unknown(), i};
  const std::string_view all(held_);
  return {Match::kKey,
          decode(all.substr(2, params_end - 2), all.substr(params_end, i - params_end), held_[i]),
          i + 1};
}

KeyDecoder::Match KeyDecoder::match_utf8() const {
  const auto lead = static_cast<std::uint8_t>(held_[0]);
  std::size_t length = 0;
  char32_t point = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    point = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    point = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    point = lead & 0x07;
  } else {
    return {Match::kKey, unknown(), 1};
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i == held_.size()) return {};
    const auto next = static_cast<std::uint8_t>(held_[i]);
    if ((next & 0xC0) != 0x80) return {Match::kKey, unknown(), i};
    point = (point << 6) | (next & 0x3F);
  }
  const auto byte = cp437_from_unicode(point);
  return {Match::kKey, byte ? Key::from_byte(*byte) : unknown(), length};
}

}  // namespace bonferroni
