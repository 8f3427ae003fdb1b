// The answer on standard output, written in pieces as it is made so that a
// long answer is never held whole. A write that fails (a full disk, a closed
// descriptor) leaves no answer, and says so on standard error.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "command/streams.hpp"

namespace bonferroni::cli {

class AnswerWriter {
 public:
  explicit AnswerWriter(std::ostream& out);
  // Where the next piece of the answer goes.
  std::string& text() { return text_; }
  // Writes what has gathered once it is large enough.
  void piece_done() {
    if (text_.size() >= kPieceSize) write_out();
  }
  // Whether the next piece_done writes.
  bool write_due() const { return text_.size() >= kPieceSize; }
  // Whether a write has failed: nothing more goes out.
  bool failed() const { return failed_; }
  // Writes the rest; the status, or the write-failed status after its message.
  int finish(const Streams& streams, int status);

 private:
  static constexpr std::size_t kPieceSize = 1 << 16;
  void write_out();
  std::ostream& out_;
  std::string text_;
  int error_ = 0;  // errno of the first failed write
  bool failed_ = false;
};

// The whole answer at once.
int write_answer(const Streams& streams, std::string_view text, int status);

// Control bytes (and the C1 controls of UTF-8) as "?", line ends and tabs
// kept: a table's own rows, shown on a terminal.
void append_terminal_safe(std::string& out, std::string_view text);

}  // namespace bonferroni::cli
