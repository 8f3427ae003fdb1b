#include "text/message_text.hpp"

namespace bonferroni {
namespace {

// The length of the valid UTF-8 character at the start of `text` that is not
// a C1 control, or 0.
std::size_t character_length(std::string_view text) {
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
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0u) != 0x80u) return 0;
    code = (code << 6) | (byte(i) & 0x3Fu);
  }
  // Overlong forms, surrogates, beyond Unicode, and the C1 controls.
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
  if (code >= 0x80 && code <= 0x9F) return 0;
  return length;
}

}  // namespace

std::string one_line_text(std::string_view text, std::size_t limit) {
  std::string line;
  bool blank_pending = false;
  while (!text.empty()) {
    const unsigned char c = static_cast<unsigned char>(text.front());
    std::size_t length = 1;
    std::string_view piece;
    if (c == '\n' || c == '\r' || c == '\t' || c == ' ') {
      blank_pending = !line.empty();
      text.remove_prefix(1);
      continue;
    }
    if (c < 0x20 || c == 0x7F) {
      piece = "?";
    } else if (c < 0x80) {
      piece = text.substr(0, 1);
    } else if ((length = character_length(text)) != 0) {
      piece = text.substr(0, length);
    } else {
      length = 1;
      piece = "?";
    }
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

}  // namespace bonferroni
