// The process entry. With no arguments (or only the page's own option): the
// Linux platform, the program inside its frame, and the exit status of the way
// it ended. With any other arguments: the command line, which answers and
// exits with its own status.
#include <unistd.h>

#include <iostream>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.hpp"
#include "cli/page_arguments.hpp"
#include "console/errors.hpp"
#include "console/runtime.hpp"
#include "flow/program.hpp"
#include "platform/linux_platform.hpp"

namespace {

int run_page() {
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

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (bonferroni::cli::arguments_start_page(args)) return run_page();
  return bonferroni::cli::run_command_line(args, {std::cout, std::cerr, isatty(STDERR_FILENO) == 1});
}
