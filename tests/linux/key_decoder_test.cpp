#include "linux/key_decoder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bonferroni {
namespace {

using E = ExtendedKey;

// Keys as short names, so a failing case says what it got.
std::string name(const Key& key) {
  if (!key.extended) return "byte " + std::to_string(key.byte);
  static constexpr const char* kNames[] = {
      "Up", "Down", "Left", "Right", "Home", "End", "Ins", "Del", "PgUp", "PgDn",
      "Ctrl+Left", "Ctrl+Right", "Ctrl+Home", "Ctrl+End", "Ctrl+PgDn", "Shift+Tab",
      "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
      "Alt+", "Unknown"};
  std::string text = kNames[static_cast<int>(key.ext)];
  if (key.ext == E::kAltLetter) text += static_cast<char>(key.byte);
  return text;
}

std::string name(E key, char letter = 0) { return name(Key::from_extended(key, letter)); }
std::string byte(int b) { return name(Key::from_byte(static_cast<std::uint8_t>(b))); }

// Everything the bytes give, the way the platform asks: whole keys while
// there are any, and when no more bytes come, the rest as it stands.
std::vector<std::string> decode(std::string_view bytes, bool terminal = true) {
  KeyDecoder decoder(terminal);
  decoder.feed(bytes);
  std::vector<std::string> keys;
  for (;;) {
    if (const auto key = decoder.take()) {
      keys.push_back(name(*key));
    } else if (const auto rest = decoder.take_incomplete()) {
      keys.push_back(name(*rest));
    } else {
      return keys;
    }
  }
}

struct OneKey {
  std::string_view bytes;
  std::string key;
};

const std::vector<OneKey>& one_key_cases() {
  static const std::vector<OneKey> cases = {
      {"\r", byte(13)},
      {"\n", byte(10)},
      {"\x7f", byte(8)},
      {"\b", byte(8)},
      {"\t", byte(9)},
      {"\x03", byte(3)},
      {"\x1c", byte(28)},
      {"a", byte('a')},
      {"\x1b[A", name(E::kUp)},
      {"\x1bOA", name(E::kUp)},
      {"\x1b[B", name(E::kDown)},
      {"\x1bOB", name(E::kDown)},
      {"\x1b[C", name(E::kRight)},
      {"\x1bOC", name(E::kRight)},
      {"\x1b[D", name(E::kLeft)},
      {"\x1bOD", name(E::kLeft)},
      {"\x1b[H", name(E::kHome)},
      {"\x1bOH", name(E::kHome)},
      {"\x1b[1~", name(E::kHome)},
      {"\x1b[7~", name(E::kHome)},
      {"\x1b[F", name(E::kEnd)},
      {"\x1bOF", name(E::kEnd)},
      {"\x1b[4~", name(E::kEnd)},
      {"\x1b[8~", name(E::kEnd)},
      {"\x1b[2~", name(E::kInsert)},
      {"\x1b[3~", name(E::kDelete)},
      {"\x1b[5~", name(E::kPageUp)},
      {"\x1b[6~", name(E::kPageDown)},
      {"\x1bOP", name(E::kF1)},
      {"\x1bOQ", name(E::kF2)},
      {"\x1bOR", name(E::kF3)},
      {"\x1bOS", name(E::kF4)},
      {"\x1b[11~", name(E::kF1)},
      {"\x1b[12~", name(E::kF2)},
      {"\x1b[13~", name(E::kF3)},
      {"\x1b[14~", name(E::kF4)},
      {"\x1b[[A", name(E::kF1)},
      {"\x1b[[B", name(E::kF2)},
      {"\x1b[[C", name(E::kF3)},
      {"\x1b[[D", name(E::kF4)},
      {"\x1b[[E", name(E::kF5)},
      {"\x1b[15~", name(E::kF5)},
      {"\x1b[17~", name(E::kF6)},
      {"\x1b[18~", name(E::kF7)},
      {"\x1b[19~", name(E::kF8)},
      {"\x1b[20~", name(E::kF9)},
      {"\x1b[21~", name(E::kF10)},
      {"\x1b[23~", name(E::kF11)},
      {"\x1b[24~", name(E::kF12)},
      {"\x1b[1;5D", name(E::kCtrlLeft)},
      {"\x1b[1;5C", name(E::kCtrlRight)},
      {"\x1b[1;5F", name(E::kCtrlEnd)},
      {"\x1b[1;5H", name(E::kCtrlHome)},
      {"\x1b[6;5~", name(E::kCtrlPageDown)},
      {"\x1b[4;5~", name(E::kCtrlEnd)},
      {"\x1b[5D", name(E::kCtrlLeft)},      // the older form without "1;"
      {"\x1b[1;6D", name(E::kCtrlLeft)},    // Ctrl+Shift
      {"\x1b[7^", name(E::kCtrlHome)},      // rxvt
      {"\x1b[8^", name(E::kCtrlEnd)},
      {"\x1b[6^", name(E::kCtrlPageDown)},
      {"\x1bOd", name(E::kCtrlLeft)},
      {"\x1bOc", name(E::kCtrlRight)},
      {"\x1b[1;2A", name(E::kUp)},          // Shift leaves the grey keys alone
      {"\x1b[3;2~", name(E::kDelete)},
      {"\x1b[Z", name(E::kShiftTab)},
      {"\x1bx", name(E::kAltLetter, 'x')},
      {"\x1bQ", name(E::kAltLetter, 'Q')},
      {"\x1bOM", byte(13)},                 // keypad Enter in application mode
      {"\x1bOq", byte('1')},
      // Sequences nobody maps to a PC key are one unknown key each.
      {"\x1b[1;3A", name(E::kUnknown)},     // Alt+Up
      {"\x1b[1;5A", name(E::kUnknown)},     // Ctrl+Up
      {"\x1b[1;2P", name(E::kUnknown)},     // Shift+F1
      {"\x1b[99~", name(E::kUnknown)},
      {"\x1b[?1;2c", name(E::kUnknown)},    // a terminal's identification
      {"\x1b[200~", name(E::kUnknown)},
      {"\x1b[[Z", name(E::kUnknown)},
      {"\x1b[2;5Z", name(E::kUnknown)},
      {"\x1b" "1", name(E::kUnknown)},
      {"\x1bOx", byte('8')},
      {"\x1bO5P", name(E::kUnknown)},    // Ctrl+F1, older xterm
      // UTF-8 text comes as the code page 437 byte of its glyph.
      {"\xc3\xa9", byte(0x82)},             // é
      {"\xe2\x96\x91", byte(0xB0)},         // ░
      {"\xc2\xa0", byte(0xFF)},
      {"\xe2\x82\xac", name(E::kUnknown)},  // €: not in code page 437
  };
  return cases;
}

TEST(KeyDecoderTest, EveryFormOfEveryKey) {
  for (const OneKey& c : one_key_cases()) {
    EXPECT_EQ(decode(c.bytes), std::vector<std::string>{c.key}) << ::testing::PrintToString(c.bytes);
  }
}

TEST(KeyDecoderTest, KeyTornAcrossReadsIsStillOneKey) {
  for (const OneKey& c : one_key_cases()) {
    for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) {
      KeyDecoder decoder(true);
      decoder.feed(c.bytes.substr(0, cut));
      EXPECT_FALSE(decoder.take().has_value()) << ::testing::PrintToString(c.bytes) << " cut " << cut;
      EXPECT_TRUE(decoder.incomplete());
      decoder.feed(c.bytes.substr(cut));
      const auto key = decoder.take();
      ASSERT_TRUE(key.has_value()) << ::testing::PrintToString(c.bytes) << " cut " << cut;
      EXPECT_EQ(name(*key), c.key) << ::testing::PrintToString(c.bytes) << " cut " << cut;
      EXPECT_FALSE(decoder.incomplete());
    }
  }
}

TEST(KeyDecoderTest, KeysInARow) {
  struct Case {
    std::string_view bytes;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {"ab\x1b[Ac", {byte('a'), byte('b'), name(E::kUp), byte('c')}},
      {"\x1b[A\x1b[B", {name(E::kUp), name(E::kDown)}},
      {"\x1b\r", {byte(27), byte(13)}},                    // Esc, then Enter at once
      {"\x1b\x1b", {byte(27), byte(27)}},
      {"\x1b\x1b[A", {byte(27), name(E::kUp)}},
      {"\x1b[1\r", {name(E::kUnknown), byte(13)}},         // a broken sequence ends at Enter
      {"\x1b[\x1b[A", {name(E::kUnknown), name(E::kUp)}},
      {"\x1b[[\r", {name(E::kUnknown), byte(13)}},
      {"\xc3" "a", {name(E::kUnknown), byte('a')}},        // a torn UTF-8 lead
      {"\x80x", {name(E::kUnknown), byte('x')}},
      {"1\x7f" "2", {byte('1'), byte(8), byte('2')}},
  };
  for (const Case& c : cases) EXPECT_EQ(decode(c.bytes), c.keys) << ::testing::PrintToString(c.bytes);
}

TEST(KeyDecoderTest, WhatIsLeftWhenNoMoreBytesCome) {
  struct Case {
    std::string_view bytes;
    std::string key;
  };
  const Case cases[] = {
      {"\x1b", byte(27)},                      // a lone Esc is the Esc key
      {"\x1bO", name(E::kAltLetter, 'O')},     // Esc O could be SS3, but was Alt+O
      {"\x1b[", name(E::kUnknown)},
      {"\x1b[1;", name(E::kUnknown)},
      {"\x1b[[", name(E::kUnknown)},
      {"\xe2\x96", name(E::kUnknown)},
  };
  for (const Case& c : cases) {
    KeyDecoder decoder(true);
    decoder.feed(c.bytes);
    EXPECT_FALSE(decoder.take().has_value()) << ::testing::PrintToString(c.bytes);
    ASSERT_TRUE(decoder.incomplete());
    const auto key = decoder.take_incomplete();
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(name(*key), c.key) << ::testing::PrintToString(c.bytes);
    EXPECT_FALSE(decoder.incomplete());
  }
}

TEST(KeyDecoderTest, EndlessSequenceIsOneUnknownKeyNotAWait) {
  const std::string garbage = "\x1b[" + std::string(40, '1');
  KeyDecoder decoder(true);
  decoder.feed(garbage);
  const auto key = decoder.take();
  ASSERT_TRUE(key.has_value());
  EXPECT_EQ(name(*key), name(E::kUnknown));
  // Its rest is awaited a moment, then no longer.
  EXPECT_FALSE(decoder.take().has_value());
  EXPECT_FALSE(decoder.take_incomplete().has_value());
  EXPECT_FALSE(decoder.incomplete());
  decoder.feed("1");
  EXPECT_EQ(name(*decoder.take()), byte('1'));
}

// However a sequence too long to be a key is cut into reads, it is one
// unknown key and none of its bytes is ever typed.
TEST(KeyDecoderTest, TooLongASequenceIsOneUnknownKeyInAnyNumberOfReads) {
  struct Case {
    const char* name;
    std::string sequence;
  };
  const Case cases[] = {
      {"parameters", "\x1b[" + std::string(45, '1') + "~"},
      {"parameters and semicolons", "\x1b[1" + std::string(20, ';') + "2;3;4;5;6;7;8;9;0;1;2;3;4;5;6;7;8;9A"},
      {"intermediates", "\x1b[1" + std::string(40, ' ') + "q"},
      {"ss3", "\x1bO" + std::string(45, '5') + "P"},
      // Long enough to be cut short, though a shorter form would be Home.
      {"a key's form made long", "\x1b[" + std::string(40, '0') + "1~"},
  };
  for (const Case& c : cases) {
    const std::string bytes = c.sequence + "x";
    for (std::size_t cut : {std::size_t{33}, std::size_t{34}, std::size_t{40}, bytes.size() - 2}) {
      SCOPED_TRACE(std::string(c.name) + " cut " + std::to_string(cut));
      KeyDecoder decoder(true);
      std::vector<std::string> keys;
      decoder.feed(bytes.substr(0, cut));
      while (const auto key = decoder.take()) keys.push_back(name(*key));
      decoder.feed(bytes.substr(cut));
      while (const auto key = decoder.take()) keys.push_back(name(*key));
      EXPECT_EQ(keys, (std::vector<std::string>{name(E::kUnknown), byte('x')}));
    }
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decode(bytes), (std::vector<std::string>{name(E::kUnknown), byte('x')}));
  }
}

// A parameter byte after the intermediates ends a sequence, short or too
// long, and is a key of its own, whether or not the reads split the sequence.
TEST(KeyDecoderTest, AParameterAfterTheIntermediatesIsAKeyOfItsOwn) {
  for (const std::string& sequence : {std::string("\x1b[1,4"), "\x1b[1" + std::string(40, '9') + ",4"}) {
    SCOPED_TRACE(sequence.size());
    const std::vector<std::string> expected = {name(E::kUnknown), byte('4')};
    EXPECT_EQ(decode(sequence), expected);
    for (std::size_t cut = 1; cut < sequence.size(); ++cut) {
      KeyDecoder decoder(true);
      std::vector<std::string> keys;
      decoder.feed(sequence.substr(0, cut));
      while (const auto key = decoder.take()) keys.push_back(name(*key));
      decoder.feed(sequence.substr(cut));
      while (const auto key = decoder.take()) keys.push_back(name(*key));
      EXPECT_EQ(keys, expected) << "cut " << cut;
    }
  }
}

TEST(KeyDecoderTest, InputThatIsNoTerminalGivesEveryByteAsItsKey) {
  EXPECT_EQ(decode("\x1b[A\x7f\r\n\xc3", false),
            (std::vector<std::string>{byte(27), byte('['), byte('A'), byte(127), byte(13), byte(10),
                                      byte(0xC3)}));
}

TEST(KeyDecoderTest, ClearDropsHeldBytes) {
  KeyDecoder decoder(true);
  decoder.feed("\x1b[1");
  EXPECT_FALSE(decoder.take().has_value());
  decoder.clear();
  EXPECT_FALSE(decoder.incomplete());
  decoder.feed("z");
  EXPECT_EQ(name(*decoder.take()), byte('z'));
}

}  // namespace
}  // namespace bonferroni
