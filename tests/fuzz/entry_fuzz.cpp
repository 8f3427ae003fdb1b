// Random lines for the item readers, and random key streams for the line
// editor: nothing may crash, and no line may grow past its limit.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "runtime/line_editor.hpp"
#include "runtime/number_parse.hpp"
#include "runtime/errors.hpp"
#include "runtime/runtime.hpp"
#include "support/quiet_platform.hpp"

namespace bonferroni {
namespace {

// Keys from the fuzz bytes: 0xE0 followed by a byte is an extended key, any
// other byte is itself. When the bytes run out, Enter or the end of input.
class FuzzKeys : public test_support::QuietPlatform {
 public:
  FuzzKeys(std::string_view bytes, bool ends_with_enter)
      : bytes_(bytes), ends_with_enter_(ends_with_enter) {}

  KeyWait wait_key(Key& key) override {
    if (position_ >= bytes_.size()) {
      if (!ends_with_enter_ || enter_given_) return KeyWait::kEndOfInput;
      enter_given_ = true;
      key = Key::from_byte(13);
      return KeyWait::kKey;
    }
    const auto byte = static_cast<std::uint8_t>(bytes_[position_++]);
    if (byte == kExtendedPrefix && position_ < bytes_.size()) {
      const auto which = static_cast<std::uint8_t>(bytes_[position_++]);
      const auto count = static_cast<unsigned>(ExtendedKey::kUnknown) + 1;
      key = Key::from_extended(static_cast<ExtendedKey>(which % count), which);
    } else {
      key = Key::from_byte(byte);
    }
    return KeyWait::kKey;
  }

 private:
  static constexpr std::uint8_t kExtendedPrefix = 0xE0;
  std::string_view bytes_;
  std::size_t position_ = 0;
  bool ends_with_enter_;
  bool enter_given_ = false;
};

void check_readers(std::string_view line) {
  for (std::size_t start = 0; start <= line.size(); start += 1 + start / 2) {
    const ParsedNumber number = parse_number(line, start);
    if (number.position > line.size()) std::abort();
    if (number.error != 0 && number.error != kOverflowError && number.error != kTypeMismatch) {
      std::abort();
    }
    if (!std::isfinite(number.value)) std::abort();
    const ParsedText text = parse_text_item(line, start);
    if (text.position > line.size() || text.value.size() > line.size()) std::abort();
  }
}

void check_editor(std::string_view keys, bool ends_with_enter) {
  FuzzKeys platform(keys, ends_with_enter);
  Runtime rt(platform);
  // Start anywhere on the page, so wraps and scrolls come into play.
  if (!keys.empty()) {
    const auto place = static_cast<std::uint8_t>(keys[0]);
    rt.console.place_cursor(1 + place % kScreenRows, 1 + place % (kScreenColumns + 1));
  }
  try {
    const std::string line = edit_line(rt);
    if (line.size() > kMaxEntryLength) std::abort();
  } catch (const ProgramEnded&) {
    // Ctrl+C, or the end of input stopping the program.
  }
  if (rt.console.cursor_row < 1 || rt.console.cursor_row > kScreenRows ||
      rt.console.cursor_column < 1 || rt.console.cursor_column > kPendingWrapColumn) {
    std::abort();
  }
}

}  // namespace
}  // namespace bonferroni

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  bonferroni::check_readers(bytes);
  bonferroni::check_editor(bytes, size % 2 == 0);
  return 0;
}
