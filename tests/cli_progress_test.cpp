// The progress bar of a long classic table: nothing for the first second,
// nothing at all when standard error is not a terminal, and its line blanked
// when the table is done.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/progress_bar.hpp"

namespace bonferroni::cli {
namespace {

using namespace std::chrono_literals;

struct FakeClock {
  std::chrono::steady_clock::time_point now{};
  ProgressBar::Clock clock() {
    return [this] { return now; };
  }
};

TEST(ProgressBarTest, ShowsOnlyAfterAboutASecondAndBlanksItsLineAtTheEnd) {
  std::ostringstream err;
  FakeClock time;
  {
    ProgressBar bar(err, true, 40, time.clock());
    time.now += 900ms;
    bar.update(10);
    EXPECT_EQ(err.str(), "");
    time.now += 200ms;
    bar.update(20);
    EXPECT_EQ(err.str(), "\rclassic values [####################....................] 20 of 40");
    err.str("");
    bar.update(40);  // the last cell draws nothing: the bar goes next
    EXPECT_EQ(err.str(), "");
  }
  EXPECT_EQ(err.str(), "\r" + std::string(66, ' ') + "\r");  // as long as the last line
}

TEST(ProgressBarTest, TheBlankCoversTheLongestCount) {
  std::ostringstream err;
  FakeClock time;
  std::string last_line;
  {
    ProgressBar bar(err, true, 100000, time.clock());
    time.now += 2s;
    bar.update(99999);
    last_line = err.str();
    err.str("");
  }
  EXPECT_EQ(last_line, "\rclassic values [#######################################.] 99999 of 100000");
  EXPECT_EQ(err.str(), "\r" + std::string(last_line.size() - 1, ' ') + "\r");
}

// Rows written while the bar shows start on a blank line; the bar comes back
// at the next count.
TEST(ProgressBarTest, HidingBlanksTheLineAndTheNextCountDrawsItAgain) {
  std::ostringstream err;
  FakeClock time;
  {
    ProgressBar bar(err, true, 40, time.clock());
    bar.hide();
    EXPECT_EQ(err.str(), "");
    time.now += 2s;
    bar.update(20);
    const std::string line = err.str();
    err.str("");
    bar.hide();
    EXPECT_EQ(err.str(), "\r" + std::string(line.size() - 1, ' ') + "\r");
    bar.hide();
    err.str("");
    bar.update(21);
    EXPECT_EQ(err.str(), "\rclassic values [#####################...................] 21 of 40");
    err.str("");
  }
  EXPECT_EQ(err.str(), "\r" + std::string(66, ' ') + "\r");
}

TEST(ProgressBarTest, SaysNothingWhenNotEnabled) {
  std::ostringstream err;
  FakeClock time;
  {
    ProgressBar bar(err, false, 40, time.clock());
    time.now += 10s;
    bar.update(20);
  }
  EXPECT_EQ(err.str(), "");
}

}  // namespace
}  // namespace bonferroni::cli
