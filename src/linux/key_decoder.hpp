// Terminal bytes to keys: the escape sequences that terminals send for the PC
// keys, UTF-8 text as code page 437 bytes, and the few bytes that differ from
// the PC keyboard (127 as Backspace). Pure: bytes in, keys out, so a sequence
// torn across reads decodes as one key.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.hpp"

namespace bonferroni {

class KeyDecoder {
 public:
  // `terminal` false: the bytes come from a file or pipe and each byte is one
  // key as it stands, with no sequences to decode.
  explicit KeyDecoder(bool terminal) : terminal_(terminal) {}

  void feed(std::string_view bytes) { held_.append(bytes); }

  // The next whole key among the bytes held; none when they are used up or
  // hold only the start of a sequence that more bytes may complete.
  std::optional<Key> take();

  // After `take` gave none: whether bytes are held, the start of a sequence
  // not complete yet, or the rest of a sequence too long to be a key is still
  // to come. The caller waits a moment for the rest, then calls
  // `take_incomplete`.
  bool incomplete() const { return !held_.empty() || skipping_ != Skipping::kNo; }

  // No more bytes came: a lone Esc is the Esc key, Esc and O is Alt+O, any
  // other start of a sequence is one unknown key; the rest of a sequence too
  // long to be a key is no longer awaited.
  std::optional<Key> take_incomplete();

  void clear() {
    held_.clear();
    skipping_ = Skipping::kNo;
  }

 private:
  // Dropping the rest of a sequence cut short, which may come in later reads:
  // its parameter bytes, or (once one came) its intermediate bytes.
  enum class Skipping : std::uint8_t { kNo, kParameters, kIntermediates };
  struct Match {
    enum Kind { kKey, kNeedMore } kind = kNeedMore;
    Key key;
    std::size_t length = 0;
    Skipping skip = Skipping::kNo;  // the key is the start of a sequence whose rest is to be dropped
  };
  // Drops what arrives of a sequence cut short, up to and with its final byte.
  void skip_rest();
  Match match() const;
  Match match_escape() const;
  Match match_csi() const;
  // Esc, an introducer, parameters, intermediates and a final byte.
  using SequenceDecoder = Key (*)(std::string_view params, std::string_view intermediates,
                                  char final);
  Match match_sequence(SequenceDecoder decode) const;
  Match match_utf8() const;

  bool terminal_;
  std::string held_;
  Skipping skipping_ = Skipping::kNo;
};

}  // namespace bonferroni
