// The answer on standard output, written in pieces as it is made so that a
// long answer is never held whole. A write that fails (a full disk, a closed
// descriptor) leaves no answer, and says so on standard error. Stopped, it
// writes no more pieces: what stands written ends at a row's end.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "command/streams.hpp"

namespace bonferroni::cli {

class AnswerWriter {
 public:
  // `stop` is asked before each piece is written (empty: never stop).
  explicit AnswerWriter(std::ostream& out, std::function<bool()> stop = {});
  // Where the next piece of the answer goes: whole rows.
  std::string& text() { return text_; }
  // Writes what has gathered once it is large enough.
  void piece_done() {
    if (text_.size() >= kPieceSize) write_out();
  }
  // Whether the answer was stopped: nothing more goes out.
  bool stopped() const { return stopped_; }
  // Whether the next piece_done writes.
  bool write_due() const { return text_.size() >= kPieceSize; }
  // Whether a write has failed: nothing more goes out.
  bool failed() const { return failed_; }
  // Writes the rest; the status, the write-failed status after its message,
  // or kStoppedStatus when stopped.
  int finish(const Streams& streams, int status);

 private:
  static constexpr std::size_t kPieceSize = 1 << 16;
  void write_out();
  std::ostream& out_;
  std::function<bool()> stop_;
  std::string text_;
  int error_ = 0;  // errno of the first failed write
  bool failed_ = false;
  bool stopped_ = false;
};

// The whole answer at once.
int write_answer(const Streams& streams, std::string_view text, int status);

}  // namespace bonferroni::cli
