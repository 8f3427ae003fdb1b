// Random pictures filled with random items, on the screen or the printer: no
// crash, no sanitizer report, and no error but 5 and 13. Numbers that fit a
// fixed-point field fill it exactly.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "runtime/picture.hpp"
#include "runtime/picture_field.hpp"
#include "runtime/print.hpp"
#include "runtime/runtime.hpp"
#include "support/scripted_platform.hpp"

namespace {

using namespace bonferroni;

struct Input {
  const std::uint8_t* data;
  std::size_t size;

  bool empty() const { return size == 0; }
  std::uint8_t byte() {
    if (size == 0) return 0;
    --size;
    return *data++;
  }
  std::string_view bytes(std::size_t n) {
    n = n < size ? n : size;
    const std::string_view out(reinterpret_cast<const char*>(data), n);
    data += n;
    size -= n;
    return out;
  }
  template <typename T>
  T number() {
    // Starts at zero because near the end of the input fewer bytes may come back than the type
    // needs: with two bytes left, an int32_t gets its first two bytes from the input and the rest
    // stay zero.
    T value{};
    const std::string_view raw = bytes(sizeof value);
    std::memcpy(&value, raw.data(), raw.size());
    return value;
  }
};

// The first byte picks the kind of item, so each call on a non-empty input uses up at least one
// byte. A text item is at most three bytes long.
Item next_item(Input& in) {
  switch (in.byte() % 4) {
    case 0: return in.bytes(in.byte() % 4);
    case 1: return in.number<double>();
    case 2: return in.number<std::int16_t>();
    default: return in.number<std::int32_t>();
  }
}

// A field that fits is exactly as wide as its picture.
void check_fixed_width(const PictureField& field, const NumberItem& item) {
  const std::string text = numeric_field_text(field, item);
  // The overflow mark shows that the number did not fit, and such a text may have another width.
  if (text.find(kOverflowMark) != std::string::npos) return;
  if (text.size() != static_cast<std::size_t>(field.before + field.after)) std::abort();
}

struct Raised {};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in{data, size};
  test_support::ScriptedPlatform platform;
  Runtime rt{platform};
  // The throw unwinds out of the print call to the catch below, so the first error ends the run.
  trap_on(rt, [&rt] {
    const std::int16_t number = rt.errors.error_number;
    if (number != kIllegalFunctionCall && number != kTypeMismatch) std::abort();
    throw Raised{};
  });

  PictureField field;
  field.before = in.byte() % (kPictureFieldLimit + 1);
  // The two parts share one limit: when before takes all of it, the remainder is taken modulo 1
  // and after is 0.
  field.after = in.byte() % (kPictureFieldLimit + 1 - field.before);
  // Keeps the field from having no columns at all.
  if (field.before == 0 && field.after < 2) field.after = 2;

  PrintStatement statement{in.byte() % 2 ? Destination::kPrinter : Destination::kScreen,
                           std::nullopt};
  const std::string picture(in.bytes(in.byte() % 64));
  begin_picture(statement, picture);
  try {
    while (!in.empty()) {
      const Item item = next_item(in);
      if (const auto* real = std::get_if<double>(&item)) check_fixed_width(field, *real);
      if (const auto* small = std::get_if<std::int16_t>(&item)) check_fixed_width(field, *small);
      if (const auto* large = std::get_if<std::int32_t>(&item)) check_fixed_width(field, *large);
      // The item that uses up the last byte ends the line; those before it leave the statement
      // open.
      print_picture_item(rt, statement, item, in.empty() ? ItemEnd::kEndLine : ItemEnd::kContinue);
    }
  } catch (const Raised&) {
  }
  return 0;
}
