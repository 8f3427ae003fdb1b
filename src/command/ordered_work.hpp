// Work in numbered pieces on several threads, handed back in order: the
// pieces are independent, so the answer is the same for every number of
// threads, and no more than `window` pieces are done ahead of the one the
// caller takes next, so the memory they hold stays bounded.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

namespace bonferroni::cli {

struct OrderedWork {
  std::size_t pieces = 0;
  unsigned threads = 1;
  // How many pieces may be done and not yet taken; each has its own slot,
  // numbered below this, which `work` fills and `take` reads.
  std::size_t window = 1;
  // Does piece `piece` into slot `slot`; runs on any thread, never twice at
  // once for one slot.
  std::function<void(std::size_t piece, std::size_t slot)> work;
  // Takes each piece on the calling thread, in order; false stops the work.
  std::function<bool(std::size_t piece, std::size_t slot)> take;
  // Runs on the calling thread every `wait_tick` while it waits for a piece.
  std::function<void()> waiting = [] {};
  std::chrono::milliseconds wait_tick{100};
};

// With one thread the pieces are done on the calling thread. An exception
// from `work` comes out of this call when its piece would be taken.
void run_in_order(const OrderedWork& order);

// One thread per core the machine reports, at least one.
unsigned machine_threads();

}  // namespace bonferroni::cli
