#include "command/ordered_work.hpp"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace bonferroni::cli {
namespace {

// What the threads share; every field is read and written under `lock`.
struct Shared {
  std::mutex lock;
  std::condition_variable piece_done;  // the caller waits on it
  std::condition_variable room;        // the threads wait on it
  std::size_t next = 0;                // the next piece to start
  std::size_t taken = 0;               // the pieces taken so far
  bool stopped = false;
  std::vector<bool> done;              // by slot
  std::vector<std::exception_ptr> failure;  // by slot
};

void do_pieces(const OrderedWork& order, Shared& shared) {
  for (;;) {
    std::size_t piece = 0;
    {
      std::unique_lock held(shared.lock);
      shared.room.wait(held, [&] {
        return shared.stopped || shared.next >= order.pieces || shared.next < shared.taken + order.window;
      });
      if (shared.stopped || shared.next >= order.pieces) return;
      piece = shared.next++;
    }
    const std::size_t slot = piece % order.window;
    std::exception_ptr failure;
    try {
      order.work(piece, slot);
    } catch (...) {
      failure = std::current_exception();
    }
    bool next_to_take = false;
    {
      const std::lock_guard held(shared.lock);
      shared.done[slot] = true;
      shared.failure[slot] = failure;
      next_to_take = piece == shared.taken;
    }
    // The caller waits only for the next piece in order.
    if (next_to_take) shared.piece_done.notify_one();
  }
}

// Stops the threads and waits for them, however the caller leaves.
struct Crew {
  Shared& shared;
  std::vector<std::jthread> threads;
  ~Crew() {
    {
      const std::lock_guard held(shared.lock);
      shared.stopped = true;
    }
    shared.room.notify_all();
    threads.clear();  // joins
  }
};

}  // namespace

void run_in_order(const OrderedWork& order) {
  if (order.threads <= 1 || order.pieces <= 1) {
    for (std::size_t piece = 0; piece < order.pieces; ++piece) {
      order.work(piece, 0);
      if (!order.take(piece, 0)) return;
    }
    return;
  }
  Shared shared;
  shared.done.assign(order.window, false);
  shared.failure.assign(order.window, nullptr);
  Crew crew{shared, {}};
  const std::size_t count = std::min<std::size_t>(order.threads, order.pieces);
  try {
    for (std::size_t i = 0; i < count; ++i) crew.threads.emplace_back([&order, &shared] { do_pieces(order, shared); });
  } catch (const std::system_error&) {
    // The system gives fewer threads than asked: those it gave do the work.
  }
  if (crew.threads.empty()) return run_in_order({order.pieces, 1, order.window, order.work, order.take});
  for (std::size_t piece = 0; piece < order.pieces; ++piece) {
    const std::size_t slot = piece % order.window;
    std::exception_ptr failure;
    {
      std::unique_lock held(shared.lock);
      while (!shared.piece_done.wait_for(held, order.wait_tick, [&] { return shared.done[slot]; })) {
        held.unlock();
        order.waiting();
        held.lock();
      }
      failure = shared.failure[slot];
    }
    if (failure) std::rethrow_exception(failure);
    const bool go_on = order.take(piece, slot);
    {
      const std::lock_guard held(shared.lock);
      shared.done[slot] = false;
      shared.taken = piece + 1;
    }
    // One slot is free: one thread may start a piece.
    shared.room.notify_one();
    if (!go_on) return;
  }
}

unsigned machine_threads() { return std::max(1u, std::thread::hardware_concurrency()); }

}  // namespace bonferroni::cli
