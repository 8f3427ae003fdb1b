#include "command/names.hpp"

namespace bonferroni::cli {
namespace {

// The next character of `text` in lower case, taken off its front. A byte that
// does not start a two-byte character is taken as it stands: the names need
// no more, and any other text compares byte for byte.
char32_t next_lower(std::string_view& text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  char32_t code = lead;
  if (lead >= 0xC2 && lead <= 0xDF && text.size() >= 2 && (static_cast<unsigned char>(text[1]) & 0xC0) == 0x80) {
    code = (char32_t{lead} & 0x1F) << 6 | (static_cast<unsigned char>(text[1]) & 0x3F);
    text.remove_prefix(2);
  } else {
    // Bytes of longer characters stay apart from every two-byte code.
    if (lead >= 0x80) code = 0x110000 + lead;
    text.remove_prefix(1);
  }
  if (code >= 'A' && code <= 'Z') return code + 0x20;
  if (code >= 0xC0 && code <= 0xDE && code != 0xD7) return code + 0x20;
  // Latin Extended-A pairs its capitals and small letters as even and odd
  // codes, but for the runs from U+0139 and U+0179, which pair odd and even.
  const bool odd_capitals = (code >= 0x139 && code <= 0x148) || (code >= 0x179 && code <= 0x17E);
  const bool even_capitals = (code >= 0x100 && code <= 0x137 && code != 0x130) || (code >= 0x14A && code <= 0x177);
  if ((even_capitals && code % 2 == 0) || (odd_capitals && code % 2 == 1)) return code + 1;
  return code;
}

}  // namespace

bool same_name(std::string_view given, std::string_view name) {
  if (name.empty()) return false;
  while (!given.empty() && !name.empty()) {
    if (next_lower(given) != next_lower(name)) return false;
  }
  return given.empty() && name.empty();
}

}  // namespace bonferroni::cli
