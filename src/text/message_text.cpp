#include "text/message_text.hpp"

#include <algorithm>
#include <iterator>
#include <utility>

namespace bonferroni {
namespace {

struct CodeRange {
  char32_t first;
  char32_t last;
};

// The characters of Unicode 15 that are not seen but change how the text
// around them reads: the format characters (general category Cf: bidirectional
// controls, zero-width spaces and joiners, the byte order mark, the tags) and
// the line and paragraph separators. In ascending order.
constexpr CodeRange kUnseen[] = {
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
    {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x2028, 0x202E},
    {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
};

bool unseen(char32_t code) {
  const auto after = std::upper_bound(std::begin(kUnseen), std::end(kUnseen), code,
                                      [](char32_t c, const CodeRange& range) { return c < range.first; });
  return after != std::begin(kUnseen) && code <= std::prev(after)->last;
}

// The valid UTF-8 character at the start of `text`: its length and code; a
// length of 0 when the bytes there are not one.
struct Decoded {
  std::size_t length = 0;
  char32_t code = 0;
};

Decoded decode(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  char32_t code = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07u;
  } else {
    return {};
  }
  if (text.size() < length) return {};
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0u) != 0x80u) return {};
    code = (code << 6) | (byte(i) & 0x3Fu);
  }
  // Overlong forms, surrogates and what lies beyond Unicode.
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return {};
  return {length, code};
}

bool joinable(unsigned char c) { return c == '\n' || c == '\r' || c == '\t' || c == ' '; }

// The character at the start of `text` as a terminal may be given it: its
// length, and its bytes or "?".
std::pair<std::size_t, std::string_view> shown_character(std::string_view text) {
  const unsigned char c = static_cast<unsigned char>(text.front());
  if (c < 0x20 || c == 0x7F) return {1, "?"};
  if (c < 0x80) return {1, text.substr(0, 1)};
  // A C1 control or an unseen character is one "?", as a control byte is.
  if (const Decoded character = decode(text); character.length != 0) {
    const bool hidden = character.code <= 0x9F || unseen(character.code);
    return {character.length, hidden ? std::string_view("?") : text.substr(0, character.length)};
  }
  return {1, "?"};
}

}  // namespace

std::string one_line_text(std::string_view text, std::size_t limit, Blanks blanks) {
  std::string line;
  bool blank_pending = false;
  while (!text.empty()) {
    if (blanks == Blanks::kJoined && joinable(static_cast<unsigned char>(text.front()))) {
      blank_pending = !line.empty();
      text.remove_prefix(1);
      continue;
    }
    const auto [length, piece] = shown_character(text);
    if (line.size() + (blank_pending ? 1 : 0) + piece.size() > limit) {
      line += "...";
      return line;
    }
    if (blank_pending) line += ' ';
    blank_pending = false;
    line += piece;
    text.remove_prefix(length);
  }
  return line;
}

void append_terminal_text(std::string& out, std::string_view text) {
  while (!text.empty()) {
    if (text.front() == '\t' || text.front() == '\n') {
      out += text.front();
      text.remove_prefix(1);
      continue;
    }
    const auto [length, piece] = shown_character(text);
    out += piece;
    text.remove_prefix(length);
  }
}

}  // namespace bonferroni
