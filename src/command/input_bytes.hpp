// The bytes a decision reads, taken in before their values are: the limit that
// keeps a stream without line ends (/dev/zero, a binary file) from filling the
// memory, the byte order mark and the line ends of other systems, and each
// line handed on as soon as it is whole, so a bad one is refused before the
// rest is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>

namespace bonferroni::cli {

// The longest line an input may hold unless --max-line says more: far above a
// table's row or a line of a million p-values, yet reached within a second by
// a stream with no line ends at all.
inline constexpr std::size_t kDefaultMaxLine = std::size_t{64} << 20;

// Each line once it is whole: its text without its line end, numbered from 1.
using LineSink = std::function<void(std::string_view line, std::size_t number)>;

struct InputText {
  std::string text;         // the input as read, when kept
  std::uint64_t bytes = 0;  // how many bytes were read, the byte order mark too
};

// Reads `in` to its end. A UTF-8 byte order mark at the very start is dropped,
// and a lone CR (the line end of old Macintosh files) is read as LF; CR LF
// stays as it is. Each line goes to `sink` as soon as it ends (the last one
// also without a line end). With `keep` the text is kept whole and returned
// (a table gives its rows back); without, each line is dropped once the sink
// has it. A line longer than `max_line` bytes throws InputError naming
// `source` ("standard input"), the line, the limit and --max-line. A kept
// text has room for `expected` bytes from the start (a regular file's size).
InputText read_input_text(std::streambuf* in, std::string_view source, std::size_t max_line, bool keep,
                          const LineSink& sink, std::size_t expected = 0);

// "64M" for a size of whole mebibytes, and so on: a size as --max-line takes it.
std::string size_text(std::size_t bytes);

// A size as sort's -S takes it: a whole number of bytes, or of K, M, G or T
// (powers of 1024), case aside, with an optional B or iB after the letter;
// none for anything else or 0.
std::optional<std::size_t> read_size(std::string_view text);

}  // namespace bonferroni::cli
