#include "cli/progress_bar.hpp"

#include <string>

namespace bonferroni::cli {

ProgressBar::ProgressBar(std::ostream& err, bool enabled, std::size_t total, Clock clock)
    : err_(err), enabled_(enabled), total_(total), clock_(std::move(clock)), start_(clock_()) {}

ProgressBar::~ProgressBar() {
  // The bar's line is blanked, so the answer's own lines start clean.
  if (shown_) err_ << '\r' << std::string(kWidth + 32, ' ') << '\r' << std::flush;
}

void ProgressBar::update(std::size_t done) {
  if (!enabled_ || done >= total_ || clock_() - start_ < kDelay) return;
  const auto filled = static_cast<std::size_t>(kWidth * done / total_);
  err_ << "\rclassic values [" << std::string(filled, '#') << std::string(kWidth - filled, '.') << "] "
       << done << " of " << total_ << std::flush;
  shown_ = true;
}

}  // namespace bonferroni::cli
