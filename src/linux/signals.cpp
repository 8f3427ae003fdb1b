#include "linux/signals.hpp"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>

namespace bonferroni {
namespace {

// The one mutable global of the program: set by the handlers, read and
// cleared by the platform. The low byte holds the events; the next byte the
// number of the first ending signal, which stays once set; above them the
// bit of a decision's answer being written.
std::atomic<unsigned> signal_events{0};
static_assert(std::atomic<unsigned>::is_always_lock_free);
constexpr unsigned kEventBits = 0xFF;
constexpr int kSignalShift = 8;
constexpr unsigned kSignalBits = 0xFF;
// Set once a decision's answer is being written: its stop signals are noted
// from then on, instead of ending the process at once.
constexpr unsigned kInOrderBit = 1u << 16;

enum class SignalRole : unsigned char {
  kNoted,    // noted for the platform, which acts when it next looks
  kEnding,   // noted; the platform gives everything back and dies of it
  kCrash,    // the terminal given back in the handler, then the default action
  kIgnored,  // SIGPIPE: a closed pipe on standard output makes the write fail
             // instead of killing the program with the keyboard still raw
};

struct HandledSignal {
  int signal;
  SignalRole role;
  unsigned event;
};

// Every signal whose default action ends the process, the stop from outside
// (SIGTSTP), and the terminal's own. The real-time signals end it too
// (`role_of`). SIGTTIN and SIGTTOU keep their default stop: the kernel sends
// them when a program in the background touches its terminal, and with a
// handler that call would fail or restart for ever. The program meets them
// before it takes the terminal (taking it is what raises SIGTTOU) or after it
// gave it back to stop; one sent by hand from outside stops it as it stands.
constexpr HandledSignal kHandledSignals[] = {
    {SIGINT, SignalRole::kNoted, kBreakEvent},
    {SIGWINCH, SignalRole::kNoted, kRedrawEvent},
    {SIGTSTP, SignalRole::kNoted, kStopEvent},
    {SIGCONT, SignalRole::kNoted, kContinueEvent},
    {SIGTERM, SignalRole::kEnding, kTerminateEvent},
    {SIGHUP, SignalRole::kEnding, kHangupEvent},
    {SIGQUIT, SignalRole::kEnding, kEndEvent},
    {SIGUSR1, SignalRole::kEnding, kEndEvent},
    {SIGUSR2, SignalRole::kEnding, kEndEvent},
    {SIGALRM, SignalRole::kEnding, kEndEvent},
    {SIGVTALRM, SignalRole::kEnding, kEndEvent},
    {SIGPROF, SignalRole::kEnding, kEndEvent},
    {SIGPOLL, SignalRole::kEnding, kEndEvent},
    {SIGXCPU, SignalRole::kEnding, kEndEvent},
    {SIGXFSZ, SignalRole::kEnding, kEndEvent},
    {SIGPWR, SignalRole::kEnding, kEndEvent},
    {SIGSTKFLT, SignalRole::kEnding, kEndEvent},
    // Raised by the failing instruction itself: returning would only fail again.
    {SIGSEGV, SignalRole::kCrash, 0},
    {SIGBUS, SignalRole::kCrash, 0},
    {SIGFPE, SignalRole::kCrash, 0},
    {SIGABRT, SignalRole::kCrash, 0},
    {SIGILL, SignalRole::kCrash, 0},
    {SIGTRAP, SignalRole::kCrash, 0},
    {SIGSYS, SignalRole::kCrash, 0},
    {SIGPIPE, SignalRole::kIgnored, 0},
};

// The entry for `signal`, or none for a signal the program leaves alone.
// Async-signal-safe: it only reads constants.
const HandledSignal* role_of(int signal) {
  static constexpr HandledSignal kRealTime{0, SignalRole::kEnding, kEndEvent};
  for (const HandledSignal& handled : kHandledSignals) {
    if (handled.signal == signal) return &handled;
  }
  if (signal >= SIGRTMIN && signal <= SIGRTMAX) return &kRealTime;
  return nullptr;
}

// Room for a crash handler when the crash is the stack running out.
constexpr std::size_t kAltStackBytes = 64 * 1024;

// Fixed by the first call, before any handler is installed, and only read
// after: a crash handler may use it.
const CrashRestore& crash_restore(const CrashRestore& first = CrashRestore{}) {
  static const CrashRestore kept = first;
  return kept;
}

extern "C" void note_signal(int signal) {
  const HandledSignal* handled = role_of(signal);
  if (handled == nullptr) return;
  if (handled->role == SignalRole::kEnding) {
    // The first ending signal is the one the program dies of.
    unsigned seen = signal_events.load(std::memory_order_relaxed);
    while (((seen >> kSignalShift) & kSignalBits) == 0 &&
           !signal_events.compare_exchange_weak(
               seen, seen | (static_cast<unsigned>(signal) << kSignalShift), std::memory_order_relaxed)) {
    }
  }
  signal_events.fetch_or(handled->event, std::memory_order_relaxed);
}

// A stop signal before the answer is being written ends the process at once
// by its default action: raised again, it is taken as soon as this handler
// returns. Async-signal-safe: sigaction and raise.
extern "C" void note_or_end(int signal) {
  if ((signal_events.load(std::memory_order_relaxed) & kInOrderBit) != 0) {
    note_signal(signal);
    return;
  }
  struct sigaction by_default{};
  by_default.sa_handler = SIG_DFL;
  sigemptyset(&by_default.sa_mask);
  sigaction(signal, &by_default, nullptr);
  raise(signal);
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

// The signals whose handlers only note them: blocked around the wait, so
// none slips in between the look at the flag word and the sleep. Made once,
// when the handlers are installed; every wait after only reads it.
const sigset_t& noted_set() {
  static const sigset_t kNotedSet = [] {
    sigset_t set;
    sigemptyset(&set);
    for (int signal = 1; signal < NSIG; ++signal) {
      const HandledSignal* handled = role_of(signal);
      if (handled && (handled->role == SignalRole::kNoted || handled->role == SignalRole::kEnding)) {
        sigaddset(&set, signal);
      }
    }
    return set;
  }();
  return kNotedSet;
}

}  // namespace

unsigned take_signal_events(unsigned mask) {
  // The statement check looks here before every step: while nothing has
  // arrived, a plain load is all it costs. A signal that lands after the load
  // is taken at the next look.
  mask &= kEventBits;
  if ((signal_events.load(std::memory_order_relaxed) & mask) == 0) return 0;
  return signal_events.fetch_and(~mask, std::memory_order_relaxed) & mask;
}

bool signal_event_noted(unsigned mask) {
  return (signal_events.load(std::memory_order_relaxed) & mask & kEventBits) != 0;
}

int ending_signal() {
  return static_cast<int>((signal_events.load(std::memory_order_relaxed) >> kSignalShift) & kSignalBits);
}

void note_break_key() { signal_events.fetch_or(kBreakEvent, std::memory_order_relaxed); }

SignalHandlers::SignalHandlers(const CrashRestore& crash) {
  crash_restore(crash);
  noted_set();  // made now, not in the first wait
  alt_stack_.resize(std::max<std::size_t>(kAltStackBytes, SIGSTKSZ));
  stack_t stack{};
  stack.ss_sp = alt_stack_.data();
  stack.ss_size = alt_stack_.size();
  has_found_stack_ = sigaltstack(&stack, &found_stack_) == 0;
  for (int signal = 1; signal < NSIG; ++signal) {
    const HandledSignal* handled = role_of(signal);
    if (handled == nullptr) continue;
    struct sigaction action{};
    sigemptyset(&action.sa_mask);
    switch (handled->role) {
      case SignalRole::kNoted:
      case SignalRole::kEnding:
        action.sa_handler = note_signal;
        action.sa_flags = SA_RESTART;
        break;
      case SignalRole::kCrash:
        action.sa_handler = give_back_and_crash;
        action.sa_flags = SA_RESETHAND | SA_NODEFER | SA_ONSTACK;
        break;
      case SignalRole::kIgnored:
        action.sa_handler = SIG_IGN;
        break;
    }
    sigaction(signal, &action, &found_[static_cast<std::size_t>(signal)]);
  }
  installed_ = true;
}

void SignalHandlers::uninstall() {
  if (!installed_) return;
  installed_ = false;
  sigprocmask(SIG_BLOCK, &noted_set(), nullptr);
  for (int signal = 1; signal < NSIG; ++signal) {
    if (role_of(signal)) sigaction(signal, &found_[static_cast<std::size_t>(signal)], nullptr);
  }
  if (has_found_stack_) sigaltstack(&found_stack_, nullptr);
  has_found_stack_ = false;
}

StopSignalWatch::StopSignalWatch(From from) {
  for (std::size_t i = 0; i < std::size(kWatched); ++i) {
    if (sigaction(kWatched[i], nullptr, &found_[i]) != 0 || found_[i].sa_handler == SIG_IGN) continue;
    struct sigaction action{};
    sigemptyset(&action.sa_mask);
    action.sa_handler = from == From::kStart ? note_signal : note_or_end;
    action.sa_flags = SA_RESTART;
    installed_[i] = sigaction(kWatched[i], &action, nullptr) == 0;
  }
}

StopSignalWatch::~StopSignalWatch() {
  for (std::size_t i = 0; i < std::size(kWatched); ++i) {
    if (installed_[i]) sigaction(kWatched[i], &found_[i], nullptr);
  }
}

void StopSignalWatch::stop_in_order() { signal_events.fetch_or(kInOrderBit, std::memory_order_relaxed); }

int StopSignalWatch::stop_signal() {
  const int ending = ending_signal();
  return ending != 0 ? ending : SIGINT;
}

int poll_unless_signalled(pollfd* fds, nfds_t count, const timespec* timeout, unsigned wake_events) {
  sigset_t open;
  sigprocmask(SIG_BLOCK, &noted_set(), &open);
  int result;
  if (signal_event_noted(wake_events)) {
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

void stop_by_signal() {
  struct sigaction by_default{};
  by_default.sa_handler = SIG_DFL;
  sigemptyset(&by_default.sa_mask);
  struct sigaction ours{};
  sigaction(SIGTSTP, &by_default, &ours);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigset_t found;
  sigprocmask(SIG_UNBLOCK, &stop, &found);
  signal_events.fetch_and(~static_cast<unsigned>(kContinueEvent), std::memory_order_relaxed);
  raise(SIGTSTP);  // stopped here until SIGCONT, whose handler notes it
  // In an orphaned process group (no shell with job control above it, as
  // under a launcher or a plain `sh -c`) the kernel drops a stop from the
  // terminal; the stop was asked for all the same.
  if (!signal_event_noted(kContinueEvent)) raise(SIGSTOP);
  sigprocmask(SIG_SETMASK, &found, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);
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
