// Random bytes for the one sanitizer of texts from outside: what comes out is
// one line of valid UTF-8 without a control byte or C1 control, no blank at
// either end nor two together, within its limit, and comes out the same again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "text/message_text.hpp"

namespace {

// The length of the UTF-8 character at the start of `text`, or 0 when it is
// not one (overlong, a surrogate, beyond Unicode) or is a C1 control.
std::size_t character_length(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return lead < 0x20 || lead == 0x7F ? 0 : 1;
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || length > text.size() || lead > 0xF4) return 0;
  char32_t code = lead & (0x7Fu >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0u) != 0x80u) return 0;
    code = (code << 6) | (next & 0x3Fu);
  }
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
  return code >= 0x80 && code <= 0x9F ? 0 : length;
}

bool clean_line(std::string_view line) {
  if (line.starts_with(' ') || line.ends_with(' ') || line.find("  ") != std::string_view::npos) return false;
  while (!line.empty()) {
    const std::size_t length = character_length(line);
    if (length == 0) return false;
    line.remove_prefix(length);
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte is the limit, so cuts are tried at every place.
  const std::size_t limit = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string line = bonferroni::one_line_text(text, limit);
  if (!clean_line(line) || line.size() > limit + 3) std::abort();
  const std::string whole = bonferroni::one_line_text(text, text.size());
  if (!clean_line(whole) || bonferroni::one_line_text(whole, whole.size()) != whole) std::abort();
  return 0;
}
