// The progress of a long classic table on standard error: shown only on a
// terminal, and only once the table has run for about a second, so short runs
// and pipes see nothing.
#pragma once

#include <chrono>
#include <functional>
#include <ostream>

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

  void update(std::size_t done);
  // Blanks the bar's line, so that an answer written to the same terminal
  // starts clean; the next update draws it again.
  void hide();

 private:
  std::ostream& err_;
  bool enabled_;
  std::size_t total_;
  Clock clock_;
  std::chrono::steady_clock::time_point start_;
  std::size_t shown_length_ = 0;  // of the line last written; 0 while none is
};

}  // namespace bonferroni::cli
