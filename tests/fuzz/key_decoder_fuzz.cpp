// Random terminal bytes for the key decoder. Nothing may crash or loop; the
// keys may not depend on how the bytes were split across reads; and bytes
// from a file or pipe are one key each, as they stand.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "linux/key_decoder.hpp"

namespace bonferroni {
namespace {

// What the keyboard does with the bytes once no more come: every whole key,
// then what the decoder makes of a torn rest. Each call of take_incomplete
// uses bytes up, so more rounds than bytes mean the decoder is stuck.
void drain(KeyDecoder& decoder, std::size_t bytes, std::vector<Key>& keys) {
  for (std::size_t round = 0;; ++round) {
    if (round > bytes + 1) std::abort();
    while (const auto key = decoder.take()) keys.push_back(*key);
    const auto rest = decoder.take_incomplete();
    if (!rest) return;
    keys.push_back(*rest);
  }
}

std::vector<Key> decode_whole(std::string_view bytes, bool terminal) {
  KeyDecoder decoder(terminal);
  decoder.feed(bytes);
  std::vector<Key> keys;
  drain(decoder, bytes.size(), keys);
  return keys;
}

// The same bytes in reads of 1 to 16 bytes, the lengths drawn from `seed`,
// taking every whole key after each read as the keyboard does.
std::vector<Key> decode_in_reads(std::string_view bytes, std::uint8_t seed) {
  KeyDecoder decoder(true);
  std::vector<Key> keys;
  std::uint32_t state = seed * 2654435761u + 1;
  for (std::size_t at = 0; at < bytes.size();) {
    state = state * 1103515245u + 12345u;
    const std::size_t length = 1 + (state >> 16) % 16;
    decoder.feed(bytes.substr(at, length));
    at += length;
    while (const auto key = decoder.take()) keys.push_back(*key);
  }
  drain(decoder, bytes.size(), keys);
  return keys;
}

}  // namespace
}  // namespace bonferroni

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace bonferroni;
  if (size == 0) return 0;
  const std::uint8_t seed = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  const std::vector<Key> whole = decode_whole(bytes, true);
  for (const Key& key : whole) {
    if (key.extended && key.ext > ExtendedKey::kUnknown) std::abort();
  }
  if (decode_in_reads(bytes, seed) != whole) std::abort();

  const std::vector<Key> plain = decode_whole(bytes, false);
  if (plain.size() != bytes.size()) std::abort();
  for (std::size_t i = 0; i < plain.size(); ++i) {
    if (plain[i] != Key::from_byte(static_cast<std::uint8_t>(bytes[i]))) std::abort();
  }
  return 0;
}
