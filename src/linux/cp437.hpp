// Code page 437: the glyph the old text screen showed for every byte, control
// codes included, as Unicode and as UTF-8 for the terminal.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace bonferroni {

char32_t cp437_code_point(std::uint8_t byte);

// The UTF-8 bytes of the glyph; never a control character, so no byte of the
// page can reach the terminal as part of a control sequence.
std::string_view cp437_glyph(std::uint8_t byte);

// The byte from 128 to 255 whose glyph is `code_point`, for text typed in
// UTF-8; none when code page 437 has no such character there.
std::optional<std::uint8_t> cp437_from_unicode(char32_t code_point);

}  // namespace bonferroni
