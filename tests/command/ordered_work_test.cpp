// Pieces of work done on several threads and taken back in order: every piece
// once, in order, never more than the window ahead, a failure where its piece
// would be taken, and a stop that leaves no thread behind.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "command/ordered_work.hpp"

namespace bonferroni::cli {
namespace {

// Pieces that take uneven times, so later ones often finish first.
void uneven_pause(std::size_t piece) { std::this_thread::sleep_for(std::chrono::microseconds((piece * 7919) % 300)); }

// Slots are reused, one for each place in the window, so each piece leaves a value of its own,
// piece * 3 + 1; a slot given out again too early would show another piece's value when taken.
// Eight threads outnumber the window of 6, so some must wait.
TEST(OrderedWorkTest, EveryPieceIsTakenOnceInOrderAndNeverMoreThanTheWindowAhead) {
  for (const unsigned threads : {1u, 2u, 8u}) {
    SCOPED_TRACE(threads);
    constexpr std::size_t kPieces = 500;
    constexpr std::size_t kWindow = 6;
    std::vector<std::size_t> slots(kWindow);
    std::vector<std::size_t> taken;
    std::atomic<std::size_t> started{0};
    std::atomic<std::size_t> most_ahead{0};
    std::atomic<std::size_t> taken_count{0};
    run_in_order({kPieces, threads, kWindow,
                  [&](std::size_t piece, std::size_t slot) {
                    ++started;
                    // Cannot wrap below zero, as a piece is counted as taken only after its work
                    // is done.
                    const std::size_t ahead = piece - taken_count.load();
                    std::size_t seen = most_ahead.load();
                    // Raises the shared maximum: a failed exchange reloads seen, and the loop ends
                    // once another thread has stored as much or more.
                    while (ahead > seen && !most_ahead.compare_exchange_weak(seen, ahead)) {
                    }
                    uneven_pause(piece);
                    slots[slot] = piece * 3 + 1;
                  },
                  [&](std::size_t piece, std::size_t slot) {
                    EXPECT_EQ(slots[slot], piece * 3 + 1);
                    taken.push_back(piece);
                    // Counted before take returns, so the distance measured by the workers is not
                    // overstated by a slot already released.
                    ++taken_count;
                    return true;
                  }});
    ASSERT_EQ(taken.size(), kPieces);
    for (std::size_t i = 0; i < kPieces; ++i) ASSERT_EQ(taken[i], i);
    EXPECT_EQ(started.load(), kPieces);
    // With k pieces taken, k to k + 5 may be under way, so the distance reaches 5 at most.
    EXPECT_LT(most_ahead.load(), kWindow);
  }
}

TEST(OrderedWorkTest, AFailingPieceThrowsWhereItWouldBeTakenAndTheThreadsStop) {
  for (const unsigned threads : {1u, 4u}) {
    SCOPED_TRACE(threads);
    std::vector<std::size_t> taken;
    std::atomic<std::size_t> started{0};
    auto run = [&] {
      run_in_order({1000, threads, 8,
                    [&](std::size_t piece, std::size_t) {
                      ++started;
                      uneven_pause(piece);
                      if (piece == 37) throw std::runtime_error("piece 37");
                    },
                    [&](std::size_t piece, std::size_t) {
                      taken.push_back(piece);
                      return true;
                    }});
    };
    EXPECT_THROW(run(), std::runtime_error);
    // Pieces 0 to 36 come before the failing one and must still be taken, even if piece 37 failed
    // earlier on another thread.
    EXPECT_EQ(taken.size(), 37u);
    // Nothing runs on once the call is left.
    const std::size_t when_left = started.load();
    // Far longer than the longest pause of 299 microseconds, so a thread still working would have
    // raised the count by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(started.load(), when_left);
    EXPECT_LE(when_left, 37u + 1 + 8);
  }
}

TEST(OrderedWorkTest, ATakeThatSaysNoStopsTheWork) {
  for (const unsigned threads : {1u, 4u}) {
    SCOPED_TRACE(threads);
    std::atomic<std::size_t> started{0};
    std::size_t taken = 0;
    run_in_order({100000, threads, 4, [&](std::size_t, std::size_t) { ++started; },
                  [&](std::size_t piece, std::size_t) {
                    ++taken;
                    return piece < 9;
                  }});
    // Piece 9 is the first refused, and it is the tenth taken; beyond it at most a window of 4 may
    // have started.
    EXPECT_EQ(taken, 10u);
    EXPECT_LE(started.load(), 10u + 4);
  }
}

// Piece 1 sleeps 60 ms while the wait interval is 5 ms, so about a dozen calls are possible;
// asking for only 3 leaves room for a busy machine.
TEST(OrderedWorkTest, TheWaitingCallRunsWhileASlowPieceIsAwaited) {
  std::size_t waits = 0;
  run_in_order({3, 2, 2,
                [](std::size_t piece, std::size_t) {
                  if (piece == 1) std::this_thread::sleep_for(std::chrono::milliseconds(60));
                },
                [](std::size_t, std::size_t) { return true; }, [&waits] { ++waits; }, std::chrono::milliseconds(5)});
  EXPECT_GE(waits, 3u);
}

}  // namespace
}  // namespace bonferroni::cli
