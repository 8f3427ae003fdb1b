// The progress of a long classic table on standard error: shown only on a
// terminal, and only once the table has run for about a second, so short runs
// and pipes see nothing. It counts the cells done and the seconds, so that a
// single long cell is seen to run.
#pragma once

#include <chrono>
#include <functional>
#include <ostream>
#include <string>

namespace bonferroni::cli {

class ProgressBar {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  inline static constexpr std::chrono::milliseconds kDelay{1000};
  inline static constexpr int kWidth = 40;

  // `enabled`: standard error is a terminal and the table runs classic searches.
  ProgressBar(std::ostream& err, bool enabled, std::size_t total, Clock clock);
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  // With the count of cells done, as often as wanted: a line that would not
  // change is not written again.
  void update(std::size_t done);
  // Blanks the bar's line, so that an answer written to the same terminal
  // starts clean; the next update draws it again.
  void hide();
  // The table was stopped by Ctrl+C, which the terminal echoed as "^C" after
  // the bar: the blank at the end covers that too.
  void stopped() { echo_length_ = 2; }

 private:
  std::ostream& err_;
  bool enabled_;
  std::size_t total_;
  Clock clock_;
  std::chrono::steady_clock::time_point start_;
  std::string shown_;  // the line last written; empty while none is
  std::size_t echo_length_ = 0;
};

}  // namespace bonferroni::cli
