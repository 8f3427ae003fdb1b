// Signals: the handlers only note what arrived in one atomic flag word (the
// program's one mutable global); the platform acts on the notes when it next
// looks. Crash signals give the terminal back on the spot and re-raise.
#pragma once

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <time.h>

#include <array>
#include <string_view>
#include <vector>

namespace bonferroni {

enum SignalEvent : unsigned {
  kBreakEvent = 1u << 0,      // SIGINT: the break key
  kRedrawEvent = 1u << 1,     // SIGWINCH: the terminal changed size
  kStopEvent = 1u << 2,       // SIGTSTP: stop, giving the terminal back first
  kContinueEvent = 1u << 3,   // SIGCONT: take the terminal again
  kTerminateEvent = 1u << 4,  // SIGTERM
  kHangupEvent = 1u << 5,     // SIGHUP
  kEndEvent = 1u << 6,        // any other signal whose default action ends the process
};
inline constexpr unsigned kAllSignalEvents = 0x7F;
// Every event after which the program gives everything back and ends as the
// signal would: `ending_signal` tells which signal that is.
inline constexpr unsigned kEndingEvents = kTerminateEvent | kHangupEvent | kEndEvent;

// Reads and clears the noted events among `mask`.
unsigned take_signal_events(unsigned mask);
bool signal_event_noted(unsigned mask);
// The first signal noted with an ending event; 0 when none came.
int ending_signal();
// The break key read as a byte from a keyboard whose Ctrl+C raises no signal
// for this program (its terminal is not the program's controlling terminal).
void note_break_key();

// What a crash handler needs to give the terminal back: the keyboard settings
// as found and the terminal the page is on (-1: none).
struct CrashRestore {
  int keyboard_fd = -1;
  bool has_settings = false;
  termios settings{};
  int display_fd = -1;
  std::string_view reset_text;  // fixed text, written as it is
};

// Installs the handlers, crash handlers on a stack of their own, and ignores
// SIGPIPE; the dispositions found are put back by `uninstall`. One per
// process: the crash data is fixed by the first.
class SignalHandlers {
 public:
  explicit SignalHandlers(const CrashRestore& crash);
  ~SignalHandlers() { uninstall(); }
  SignalHandlers(const SignalHandlers&) = delete;
  SignalHandlers& operator=(const SignalHandlers&) = delete;
  // Puts the dispositions found back. The signals the handlers only noted stay
  // blocked from here until the process exits: the program is ending, and one
  // of them arriving now (a flood of Ctrl+C after the break) must not end it
  // with another status than its own.
  void uninstall();

 private:
  // Indexed by signal number.
  std::array<struct sigaction, NSIG> found_{};
  std::vector<char> alt_stack_;  // where the crash handlers run
  stack_t found_stack_{};
  bool has_found_stack_ = false;
  bool installed_ = false;
};

// The command line's stop: while it stands, Ctrl+C (SIGINT, noted as the
// break), SIGTERM and SIGHUP are noted, so that a long table or answer can
// stop in order, a progress line blanked and its rows written whole, and the
// process then die of the signal. A signal found ignored (SIGINT for a job a
// shell without job control started in the background, SIGHUP under nohup)
// stays ignored; the dispositions found are put back at the end.
class StopSignalWatch {
 public:
  // When the signals are noted: from the start (a table, which stops in order
  // at once), or only from `stop_in_order` on (a decision, which may wait in a
  // read of its input: till then each signal ends the process at once, as its
  // default action would, and from then on its answer stops at a row's end).
  enum class From : bool { kStart, kStopInOrder };
  explicit StopSignalWatch(From from);
  ~StopSignalWatch();
  StopSignalWatch(const StopSignalWatch&) = delete;
  StopSignalWatch& operator=(const StopSignalWatch&) = delete;
  // Whether one of the signals has come since the watch began.
  static bool stop_asked() { return signal_event_noted(kBreakEvent | kTerminateEvent | kHangupEvent); }
  // The signal to die of once stopped: the first SIGTERM or SIGHUP, else SIGINT.
  static int stop_signal();
  // From here on the signals are noted (From::kStopInOrder).
  static void stop_in_order();

 private:
  static constexpr int kWatched[] = {SIGINT, SIGTERM, SIGHUP};
  std::array<struct sigaction, std::size(kWatched)> found_{};
  std::array<bool, std::size(kWatched)> installed_{};
};

// ppoll that cannot miss a signal: with one of `wake_events` noted it returns
// -1 with EINTR at once, and a signal arriving while it waits wakes it. A wait
// that lets a noted event stand for later (the break, taken at the next
// statement) leaves it out of `wake_events`, so that the event does not cut
// every wait short.
int poll_unless_signalled(pollfd* fds, nfds_t count, const timespec* timeout,
                          unsigned wake_events = kAllSignalEvents);

// Dies of `signal` with its default action; the terminal is given back first.
[[noreturn]] void die_by_signal(int signal);

// Stops the process as the stop key or SIGTSTP asked, with SIGTSTP's own
// default action (the shell reports it as a stop from the terminal, not as
// SIGSTOP's "Stopped (signal)"), and returns once it is continued; in an
// orphaned process group, where the kernel drops that stop, by SIGSTOP. The
// caller gives the terminal back first.
void stop_by_signal();

}  // namespace bonferroni
