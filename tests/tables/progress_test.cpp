// The progress bar of a long classic table: nothing for the first second,
// nothing at all when standard error is not a terminal, and its line blanked
// when the table is done or stopped. And what a classic search reports while
// it runs: its frames, at which the bar moves and Ctrl+C is looked for.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <vector>

#include "tables/classic.hpp"
#include "cli/command_line.hpp"
#include "command/progress_bar.hpp"
#include "tables/request.hpp"
#include "tables/table.hpp"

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
    EXPECT_EQ(err.str(), "\rclassic values [####################....................] 20 of 40, 1 s");
    err.str("");
    bar.update(40);  // the last cell draws nothing: the bar goes next
    EXPECT_EQ(err.str(), "");
  }
  EXPECT_EQ(err.str(), "\r" + std::string(71, ' ') + "\r");  // as long as the last line
}

// A long cell reports at every frame of its search, with the same count: the
// line is written again only when its seconds change.
TEST(ProgressBarTest, DuringALongCellOnlyTheSecondsMove) {
  std::ostringstream err;
  FakeClock time;
  ProgressBar bar(err, true, 1, time.clock());
  time.now += 1500ms;
  bar.update(0);
  EXPECT_EQ(err.str(), "\rclassic values [........................................] 0 of 1, 1 s");
  err.str("");
  for (int frame = 0; frame < 20; ++frame) {
    time.now += 16ms;
    bar.update(0);
  }
  EXPECT_EQ(err.str(), "");  // still 1 s
  time.now += 9s;
  bar.update(0);
  EXPECT_EQ(err.str(), "\rclassic values [........................................] 0 of 1, 10 s");
}

// Ctrl+C leaves the terminal's "^C" after the bar; the blank takes it too.
TEST(ProgressBarTest, StoppedTheBlankCoversTheEchoedCtrlC) {
  std::ostringstream err;
  FakeClock time;
  std::string line;
  {
    ProgressBar bar(err, true, 2, time.clock());
    time.now += 2s;
    bar.update(1);
    line = err.str();
    err.str("");
    bar.stopped();
  }
  EXPECT_EQ(line, "\rclassic values [####################....................] 1 of 2, 2 s");
  EXPECT_EQ(err.str(), "\r" + std::string(line.size() - 1 + 2, ' ') + "\r");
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
  EXPECT_EQ(last_line, "\rclassic values [#######################################.] 99999 of 100000, 2 s");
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
    EXPECT_EQ(err.str(), "\rclassic values [#####################...................] 21 of 40, 2 s");
    err.str("");
  }
  EXPECT_EQ(err.str(), "\r" + std::string(71, ' ') + "\r");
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

// The one long classic cell of these tests: F(1e8, 51) at 1e-30 searches for
// about 12 s in a release build, reporting all the while.
Request long_classic_cell() {
  Request request;
  request.statistic = find_statistic("f");
  request.method = find_rate_method("bonferroni");
  request.shown = ShownValues::kClassic;
  request.alphas = {1e-30};
  request.comparisons = {1};
  request.df1 = {1e8};
  request.df2 = {51};
  return request;
}

// Ctrl+C as pressed by the look number `at` (counting from 1), the looks
// counted in `looks`.
std::function<bool()> pressed_at_look(int at, int& looks) {
  return [at, &looks] { return ++looks >= at; };
}

TEST(SearchWatchTest, ASearchReportsItsFramesWhileItRuns) {
  int frames = 0;
  // Student's t with 32767 df: some 8 million progress texts in about 70 ms.
  const ClassicOutcome outcome =
      classic_value(*find_statistic("t"), CellDf{32767, 0, 0}, 0.05, 1, SearchWatch{[&frames] { ++frames; }, nullptr});
  ASSERT_TRUE(outcome.value) << outcome.error;
  EXPECT_FALSE(outcome.interrupted);
  EXPECT_GE(frames, 1);
}

TEST(SearchWatchTest, CtrlCAtAFrameBreaksTheSearchOff) {
  int looks = 0;
  // The look before the cell says no, the first frame yes.
  const std::function<bool()> pressed = pressed_at_look(2, looks);
  const Request request = long_classic_cell();
  std::vector<Cell> cells = table_cells(request);
  std::vector<std::size_t> reported;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(fill_values(request, cells, {[&reported](std::size_t done) { reported.push_back(done); }, pressed}));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s) << "the search ran on after the break";
  EXPECT_EQ(looks, 2);
  EXPECT_FALSE(cells[0].classic);
  EXPECT_EQ(cells[0].classic_error, "");
  EXPECT_EQ(reported, std::vector<std::size_t>{0});  // the frame, with no cell done
}

TEST(SearchWatchTest, CtrlCBetweenCellsStopsTheTable) {
  int looks = 0;
  const std::function<bool()> pressed = pressed_at_look(3, looks);
  Request request = long_classic_cell();
  request.shown = ShownValues::kExact;
  request.comparisons = {1, 2, 3, 4};
  std::vector<Cell> cells = table_cells(request);
  std::vector<std::size_t> reported;
  EXPECT_FALSE(fill_values(request, cells, {[&reported](std::size_t done) { reported.push_back(done); }, pressed}));
  EXPECT_EQ(reported, (std::vector<std::size_t>{1, 2}));
  EXPECT_TRUE(cells[1].exact);
  EXPECT_FALSE(cells[2].exact);
}

// Stopped, the command line answers nothing and exits with 130, the status
// of a program that Ctrl+C ended.
TEST(SearchWatchTest, AStoppedTableAnswersNothingWithStatus130) {
  int looks = 0;
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(run_command_line({"z", "-m", "1-10", "--classic"}, {out, err, false, pressed_at_look(1, looks)}), 130);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), "");
}

}  // namespace
}  // namespace bonferroni::cli
