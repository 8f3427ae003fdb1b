// Handing a print job to the system's spooler (`lp`): one child process that
// reads the job on its standard input, watched until it ends or the bound runs
// out.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace bonferroni {

// Asked every few milliseconds while the spooler runs: whether to go on
// waiting. The platform acts on the signals that arrived in it.
using KeepWaiting = std::function<bool()>;

// How long a spooler may take with a job of this program's size: a local `lp`
// is done in a fraction of a second.
inline constexpr std::chrono::milliseconds kSpoolerBound{10'000};

struct HandOver {
  bool printed = false;
  std::string reason;  // why not, for the user: the spooler's own words where it said any
};

// Runs `program` with `arguments` (argv[1] on), the job on its standard input,
// its standard output on /dev/null and its standard error kept for the reason.
// The child leads a session of its own, so neither the hang-up of the
// program's terminal nor a key's signal reaches it; it starts with no signal
// blocked or ignored. The job counts as printed only when the child exited
// with status 0 having read every byte. When the bound runs out or
// `keep_waiting` says no, the child's process group is killed.
HandOver hand_over(const std::string& program, const std::vector<std::string>& arguments,
                   std::span<const std::uint8_t> job, std::chrono::milliseconds bound,
                   const KeepWaiting& keep_waiting);

}  // namespace bonferroni
