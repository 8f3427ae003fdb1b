// The process entry: the Linux platform, the program inside its frame, and the
// exit status of the way it ended.
#include <unistd.h>

#include <new>
#include <string>
#include <string_view>

#include "console/errors.hpp"
#include "console/runtime.hpp"
#include "flow/program.hpp"
#include "platform/linux_platform.hpp"

int main() {
  using namespace bonferroni;
  int status = kNormalEndStatus;
  try {
    LinuxPlatform platform;
    Runtime rt(platform);
    try {
      run_program(rt);
      end_program(rt);
    } catch (const ProgramEnded& ended) {
      status = ended.status;
    }
  } catch (const UnsuitableTerminal& unsuitable) {
    const std::string line = unsuitable.reason + "\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line.data(), line.size());
    status = kErrorStopStatus;
  } catch (const std::bad_alloc&) {
    // The platform is given back by now; the message stands on a line of its own.
    constexpr std::string_view kOutOfMemory = "Out of memory\n";
    [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, kOutOfMemory.data(), kOutOfMemory.size());
    status = kErrorStopStatus;
  }
  return status;
}
