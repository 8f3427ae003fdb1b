// The process entry: the Linux platform, the program inside its frame, exit 0.
#include <unistd.h>

#include <new>
#include <string_view>

#include "console/errors.hpp"
#include "console/runtime.hpp"
#include "flow/program.hpp"
#include "platform/linux_platform.hpp"

int main() {
  using namespace bonferroni;
  try {
    LinuxPlatform platform;
    Runtime rt(platform);
    try {
      run_program(rt);
      end_program(rt);
    } catch (const ProgramEnded&) {
    }
  } catch (const std::bad_alloc&) {
    // The platform is given back by now; the message stands on a line of its own.
    constexpr std::string_view kOutOfMemory = "Out of memory\n";
    [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, kOutOfMemory.data(), kOutOfMemory.size());
  }
  return 0;
}
