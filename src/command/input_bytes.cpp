#include "command/input_bytes.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <new>

#include "command/input_values.hpp"
#include "command/names.hpp"

namespace bonferroni::cli {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kChunk = std::size_t{1} << 20;
constexpr std::array<char, 5> kUnits{'\0', 'K', 'M', 'G', 'T'};

// The text being read: whole lines are handed on as they end, and dropped
// after when not kept; the line still open stays at the end.
class Lines {
 public:
  Lines(std::string_view source, std::size_t max_line, bool keep, const LineSink& sink, std::size_t expected)
      : source_(source), max_line_(max_line), keep_(keep), sink_(sink) {
    // A file's size spares the kept text its growing copies; a size too
    // large to set aside at once (a sparse file) is read as it comes, to
    // meet the longest line or the end of the memory there.
    try {
      if (keep_) text_.reserve(expected);
    } catch (const std::bad_alloc&) {
    }
  }

  void take(std::string_view bytes) {
    std::size_t from = 0;
    while (from < bytes.size()) {
      if (cr_pending_) {
        cr_pending_ = false;
        // CR LF stays whole; a lone CR ends its line as LF does.
        if (bytes[from] == '\n') {
          text_ += '\n';
          ++from;
          end_line(text_.size() - 2);
        } else {
          text_.back() = '\n';
          end_line(text_.size() - 1);
        }
        continue;
      }
      const auto end = std::find_if(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end(),
                                    [](char c) { return c == '\n' || c == '\r'; });
      const std::size_t stop = static_cast<std::size_t>(end - bytes.begin());
      append(bytes.substr(from, stop - from));
      if (stop == bytes.size()) break;
      if (bytes[stop] == '\n') {
        text_ += '\n';
        end_line(text_.size() - 1);
      } else {
        text_ += '\r';
        cr_pending_ = true;
      }
      from = stop + 1;
    }
  }

  std::string finish() {
    if (cr_pending_) {
      cr_pending_ = false;
      text_.back() = '\n';
      end_line(text_.size() - 1);
    }
    if (text_.size() > line_start_) sink_(std::string_view(text_).substr(line_start_), number_ + 1);
    return keep_ ? std::move(text_) : std::string();
  }

 private:
  // Appends bytes of the open line, refusing it once it passes the limit;
  // the line's room grows by doubling, never past the limit.
  void append(std::string_view bytes) {
    const std::size_t line = text_.size() - line_start_ + bytes.size();
    if (line > max_line_) {
      throw InputError(std::string(source_) + ", line " + std::to_string(number_ + 1) + ": longer than " +
                       size_text(max_line_) + ", the longest line --max-line takes; accepted: text with shorter "
                       "lines (this may be no text file), or a larger --max-line SIZE, such as --max-line " +
                       size_text(std::max(max_line_, kDefaultMaxLine) * 16));
    }
    if (text_.size() + bytes.size() > text_.capacity()) {
      const std::size_t most = keep_ ? std::numeric_limits<std::size_t>::max() : line_start_ + max_line_ + 2;
      text_.reserve(std::min(most, std::max(text_.size() + bytes.size(), 2 * text_.capacity())));
    }
    text_ += bytes;
  }

  // The line that ends at `end` (its line end's first byte) is whole.
  void end_line(std::size_t end) {
    ++number_;
    sink_(std::string_view(text_).substr(line_start_, end - line_start_), number_);
    if (keep_) {
      line_start_ = text_.size();
    } else {
      text_.clear();
      line_start_ = 0;
    }
  }

  std::string_view source_;
  std::size_t max_line_;
  bool keep_;
  const LineSink& sink_;
  std::string text_;
  std::size_t line_start_ = 0;  // where the open line starts in text_
  std::size_t number_ = 0;      // lines ended so far
  bool cr_pending_ = false;     // text_ ends with a CR that an LF may follow
};

}  // namespace

InputText read_input_text(std::streambuf* in, std::string_view source, std::size_t max_line, bool keep,
                          const LineSink& sink, std::size_t expected) {
  Lines lines(source, max_line, keep, sink, expected);
  InputText read;
  std::string chunk(kChunk, '\0');
  // The mark is looked for in the first three bytes, however they arrive.
  std::string head;
  bool head_done = false;
  for (;;) {
    const std::streamsize got = in == nullptr ? 0 : in->sgetn(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    if (got <= 0) break;
    read.bytes += static_cast<std::uint64_t>(got);
    std::string_view bytes(chunk.data(), static_cast<std::size_t>(got));
    if (!head_done) {
      const std::size_t wanted = kByteOrderMark.size() - head.size();
      head += bytes.substr(0, wanted);
      bytes.remove_prefix(std::min(wanted, bytes.size()));
      if (head.size() < kByteOrderMark.size()) continue;
      head_done = true;
      lines.take(head == kByteOrderMark ? std::string_view() : std::string_view(head));
    }
    lines.take(bytes);
  }
  if (!head_done && head != kByteOrderMark) lines.take(head);
  read.text = lines.finish();
  return read;
}

std::string size_text(std::size_t bytes) {
  std::size_t unit = 0;
  while (unit + 1 < kUnits.size() && bytes % 1024 == 0 && bytes != 0) {
    bytes /= 1024;
    ++unit;
  }
  std::string text = std::to_string(bytes);
  if (unit != 0) text += kUnits[unit];
  return text;
}

std::optional<std::size_t> read_size(std::string_view text) {
  std::uint64_t number = 0;
  const auto [ptr, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || ptr == text.data() || number == 0) return std::nullopt;
  std::string_view unit(ptr, static_cast<std::size_t>(text.data() + text.size() - ptr));
  std::size_t power = 0;
  if (!unit.empty()) {
    const auto found = std::find(kUnits.begin() + 1, kUnits.end(), static_cast<char>(std::toupper(
                                                                           static_cast<unsigned char>(unit.front()))));
    if (found == kUnits.end()) return std::nullopt;
    power = static_cast<std::size_t>(found - kUnits.begin());
    unit.remove_prefix(1);
    if (!unit.empty() && !same_name(unit, "b") && !same_name(unit, "ib")) return std::nullopt;
  }
  for (std::size_t i = 0; i < power; ++i) {
    if (number > std::numeric_limits<std::size_t>::max() / 1024) return std::nullopt;
    number *= 1024;
  }
  return static_cast<std::size_t>(number);
}

}  // namespace bonferroni::cli
