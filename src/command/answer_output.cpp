/*
 * Gathers text in a buffer and passes it to the stream in pieces. The first failure is kept with
 * its errno and later text is dropped; finish then reports it and returns the write-failed status
 * in place of the caller's.
 */
#include "command/answer_output.hpp"

#include <cerrno>
#include <cstring>

namespace bonferroni::cli {

AnswerWriter::AnswerWriter(std::ostream& out) : out_(out) { text_.reserve(kPieceSize + 4096); }

void AnswerWriter::write_out() {
  if (!failed_) {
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
    errno = 0;
    // The stream may still hold bytes it has accepted, so a full disk can show up as late as this
    // flush.
    out_.flush();
    if (!out_) {
      failed_ = true;
      error_ = errno;
    }
  }
  if (!failed_) return status;
  streams.err << "bonferroni: write error: "
              << (error_ != 0 ? std::strerror(error_) : "standard output took not all of the answer") << "\n";
  return kWriteFailedStatus;
}

int write_answer(const Streams& streams, std::string_view text, int status) {
  AnswerWriter writer(streams.out);
  writer.text() = text;
  return writer.finish(streams, status);
}

void append_terminal_safe(std::string& out, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if ((c < 0x20 && c != '\t' && c != '\n') || c == 0x7F) {
      out += '?';
    } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      // U+0080 to U+009F take two bytes in UTF-8, C2 and then 80 to 9F, so the pair C2 9B becomes
      // one mark.
      out += '?';
      ++i;
    } else {
      out += static_cast<char>(c);
    }
  }
}

}  // namespace bonferroni::cli
