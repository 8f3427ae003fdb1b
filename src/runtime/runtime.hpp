// The one run-time context of the program: the screen page, the printer port,
// the error state, the music settings and the platform under them all. Every
// operation takes it by reference.
#pragma once

#include <cstdint>

#include "runtime/errors.hpp"
#include "runtime/printer.hpp"
#include "runtime/screen.hpp"
#include "runtime/tune.hpp"
#include "platform/platform.hpp"

namespace bonferroni {

struct Runtime {
  // `writes`: see ProgressWrites; the program's own run lets progress texts wait.
  explicit Runtime(Platform& p, ProgressWrites writes = ProgressWrites::kWhenSeen)
      : platform(p), console(p, writes) {}
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  Platform& platform;
  Console console;
  PrinterPort printer;
  ErrorState errors;
  MusicSettings music;
  // The location number of the step that is running.
  std::uint16_t location = 0;
};

// Opens a routine whose steps run inside a step of its caller: when it
// returns, the caller's step is the running one again, so an error the caller
// raises next carries the caller's location.
class CalledRoutine {
 public:
  explicit CalledRoutine(Runtime& rt) : rt_(rt), caller_location_(rt.location) {}
  ~CalledRoutine() { rt_.location = caller_location_; }
  CalledRoutine(const CalledRoutine&) = delete;
  CalledRoutine& operator=(const CalledRoutine&) = delete;

 private:
  Runtime& rt_;
  std::uint16_t caller_location_;
};

}  // namespace bonferroni
