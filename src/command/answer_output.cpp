#include "command/answer_output.hpp"

#include <cerrno>
#include <cstring>
#include <utility>

namespace bonferroni::cli {

AnswerWriter::AnswerWriter(std::ostream& out, std::function<bool()> stop) : out_(out), stop_(std::move(stop)) {
  text_.reserve(kPieceSize + 4096);
}

void AnswerWriter::write_out() {
  stopped_ = stopped_ || (stop_ && stop_());
  if (!failed_ && !stopped_) {
    errno = 0;
    out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
    if (!out_) {
      failed_ = true;
      error_ = errno;
    }
  }
  text_.clear();
}

int AnswerWriter::finish(const Streams& streams, int status) {
  write_out();
  if (!failed_) {
    // What was written goes out whole, stopped or not.
    errno = 0;
    out_.flush();
    if (!out_) {
      failed_ = true;
      error_ = errno;
    }
  }
  if (!failed_) return stopped_ ? kStoppedStatus : status;
  streams.err << "bonferroni: write error: "
              << (error_ != 0 ? std::strerror(error_) : "standard output took not all of the answer") << "\n";
  return kWriteFailedStatus;
}

int write_answer(const Streams& streams, std::string_view text, int status) {
  AnswerWriter writer(streams.out);
  writer.text() = text;
  return writer.finish(streams, status);
}

}  // namespace bonferroni::cli
