/*
 * Redraws one line in place with a carriage return and remembers its length, so that hide, which
 * the destructor also calls, can blank that many columns.
 */
#include "cli/progress_bar.hpp"

#include <string>

namespace bonferroni::cli {

ProgressBar::ProgressBar(std::ostream& err, bool enabled, std::size_t total, Clock clock)
    : err_(err), enabled_(enabled), total_(total), clock_(std::move(clock)), start_(clock_()) {}

ProgressBar::~ProgressBar() { hide(); }

void ProgressBar::hide() {
  if (shown_length_ == 0) return;
  err_ << '\r' << std::string(shown_length_, ' ') << '\r' << std::flush;
  shown_length_ = 0;
}

void ProgressBar::update(std::size_t done) {
  // Leaving at `done >= total_` also keeps a total of 0 away from the division below. With 3 of 7
  // done, 40 * 3 / 7 fills 17 marks.
  if (!enabled_ || done >= total_ || clock_() - start_ < kDelay) return;
  const auto filled = static_cast<std::size_t>(kWidth * done / total_);
  const std::string line = "classic values [" + std::string(filled, '#') + std::string(kWidth - filled, '.') +
                           "] " + std::to_string(done) + " of " + std::to_string(total_);
  err_ << '\r' << line << std::flush;
  // Between hides the line only grows, as the count of done cells does.
  shown_length_ = line.size();
}

}  // namespace bonferroni::cli
