#include "platform/signals.hpp"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>

#include "platform/terminal_display.hpp"

namespace bonferroni {
namespace {

// The one mutable global of the program: set by the handlers, read and
// cleared by the platform.
std::atomic<unsigned> signal_events{0};
static_assert(std::atomic<unsigned>::is_always_lock_free);

constexpr std::array<int, 12> kSignals = {SIGINT,  SIGWINCH, SIGTSTP, SIGCONT, SIGTERM, SIGHUP,
                                          SIGSEGV, SIGBUS,   SIGFPE,  SIGABRT, SIGILL,  SIGPIPE};
constexpr std::size_t kFirstCrashSignal = 6;
// SIGPIPE is ignored: a closed pipe on standard output makes the write fail
// instead of killing the program with the keyboard still raw.
constexpr std::size_t kIgnoredSignal = 11;
// Room for a crash handler when the crash is the stack running out.
constexpr std::size_t kAltStackBytes = 64 * 1024;

unsigned event_of(int signal) {
  switch (signal) {
    case SIGINT: return kBreakEvent;
    case SIGWINCH: return kRedrawEvent;
    case SIGTSTP: return kStopEvent;
    case SIGCONT: return kContinueEvent;
    case SIGTERM: return kTerminateEvent;
    case SIGHUP: return kHangupEvent;
    default: return 0;
  }
}

// Fixed by the first call, before any handler is installed, and only read
// after: a crash handler may use it.
const CrashRestore& crash_restore(const CrashRestore& first = CrashRestore{}) {
  static const CrashRestore kept = first;
  return kept;
}

extern "C" void note_signal(int signal) {
  signal_events.fetch_or(event_of(signal), std::memory_order_relaxed);
}

// Async-signal-safe only: tcsetattr and write of fixed data, then the default
// action (SA_RESETHAND has put it back) by raising the signal again.
extern "C" void give_back_and_crash(int signal) {
  const int saved_errno = errno;
  const CrashRestore& crash = crash_restore();
  if (crash.has_settings) tcsetattr(crash.keyboard_fd, TCSANOW, &crash.settings);
  if (crash.display_fd >= 0) {
    [[maybe_unused]] const ssize_t ignored =
        write(crash.display_fd, crash.reset_text.data(), crash.reset_text.size());
  }
  errno = saved_errno;
  raise(signal);
}

sigset_t handled_set() {
  sigset_t set;
  sigemptyset(&set);
  for (std::size_t i = 0; i < kFirstCrashSignal; ++i) sigaddset(&set, kSignals[i]);
  return set;
}

}  // namespace

unsigned take_signal_events(unsigned mask) {
  // The statement check looks here before every step: while nothing has
  // arrived, a plain load is all it costs. A signal that lands after the load
  // is taken at the next look.
  if ((signal_events.load(std::memory_order_relaxed) & mask) == 0) return 0;
  return signal_events.fetch_and(~mask, std::memory_order_relaxed) & mask;
}

bool signal_event_noted(unsigned mask) {
  return (signal_events.load(std::memory_order_relaxed) & mask) != 0;
}

SignalHandlers::SignalHandlers(const CrashRestore& crash) {
  static_assert(kSignals.size() == kHandled);
  crash_restore(crash);
  alt_stack_.resize(std::max<std::size_t>(kAltStackBytes, SIGSTKSZ));
  stack_t stack{};
  stack.ss_sp = alt_stack_.data();
  stack.ss_size = alt_stack_.size();
  has_found_stack_ = sigaltstack(&stack, &found_stack_) == 0;
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    struct sigaction action{};
    sigemptyset(&action.sa_mask);
    if (i < kFirstCrashSignal) {
      action.sa_handler = note_signal;
      action.sa_flags = SA_RESTART;
    } else if (i == kIgnoredSignal) {
      action.sa_handler = SIG_IGN;
    } else {
      action.sa_handler = give_back_and_crash;
      action.sa_flags = SA_RESETHAND | SA_NODEFER | SA_ONSTACK;
    }
    sigaction(kSignals[i], &action, &found_[i]);
  }
  installed_ = true;
}

void SignalHandlers::uninstall() {
  if (!installed_) return;
  installed_ = false;
  for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &found_[i], nullptr);
  if (has_found_stack_) sigaltstack(&found_stack_, nullptr);
  has_found_stack_ = false;
}

int poll_unless_signalled(pollfd* fds, nfds_t count, const timespec* timeout) {
  const sigset_t handled = handled_set();
  sigset_t open;
  sigprocmask(SIG_BLOCK, &handled, &open);
  int result;
  if (signal_event_noted(~0u)) {
    errno = EINTR;
    result = -1;
  } else {
    result = ppoll(fds, count, timeout, &open);
  }
  const int saved_errno = errno;
  sigprocmask(SIG_SETMASK, &open, nullptr);
  errno = saved_errno;
  return result;
}

void die_by_signal(int signal) {
  struct sigaction action{};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal);
  std::_Exit(128 + signal);
}

}  // namespace bonferroni
