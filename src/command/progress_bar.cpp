#include "command/progress_bar.hpp"

#include <algorithm>
#include <string>

namespace bonferroni::cli {

ProgressBar::ProgressBar(std::ostream& err, bool enabled, std::size_t total, Clock clock)
    : err_(err), enabled_(enabled), total_(total), clock_(std::move(clock)), start_(clock_()) {}

// The bar's line is blanked, so the answer's own lines (or the shell's
// prompt, after Ctrl+C) start clean.
ProgressBar::~ProgressBar() { hide(); }

void ProgressBar::hide() {
  if (shown_.empty()) return;
  err_ << '\r' << std::string(shown_.size() + echo_length_, ' ') << '\r' << std::flush;
  shown_.clear();
}

void ProgressBar::update(std::size_t done) {
  if (!enabled_ || done >= total_) return;
  const auto elapsed = clock_() - start_;
  if (elapsed < kDelay) return;
  const auto filled = static_cast<std::size_t>(kWidth * done / total_);
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
  const std::string line = "classic values [" + std::string(filled, '#') + std::string(kWidth - filled, '.') +
                           "] " + std::to_string(done) + " of " + std::to_string(total_) + ", " +
                           std::to_string(seconds) + " s";
  // Called at every frame of a search: only a change is written.
  if (line == shown_) return;
  err_ << '\r' << line << std::flush;
  // Between hides the line only grows, as the counts of done cells and of
  // seconds do.
  shown_ = line;
}

}  // namespace bonferroni::cli
