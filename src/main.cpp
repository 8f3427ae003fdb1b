// The process entry. With no arguments (or only the page's own option): the
// Linux platform, the program inside its frame, and the exit status of the way
// it ended. With any other arguments: the command line, which answers and
// exits with its own status.
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/command_line.hpp"
#include "cli/page_arguments.hpp"
#include "runtime/errors.hpp"
#include "runtime/runtime.hpp"
#include "flow/program.hpp"
#include "linux/fd_write.hpp"
#include "linux/linux_platform.hpp"
#include "linux/printer_destination.hpp"
#include "linux/signals.hpp"

namespace {

int run_page(const std::optional<std::string>& printer_option) {
  using namespace bonferroni;
  auto printer = choose_printer(printer_option, std::getenv(kPrinterVariable));
  if (const auto* complaint = std::get_if<std::string>(&printer)) {
    // One line on standard error, before the terminal is touched.
    write_all(STDERR_FILENO, *complaint + "\n");
    return cli::kUsageStatus;
  }
  int status = kNormalEndStatus;
  try {
    LinuxPlatform platform(std::get<PrinterDestination>(std::move(printer)));
    Runtime rt(platform);
    try {
      run_program(rt);
      end_program(rt);
    } catch (const ProgramEnded& ended) {
      status = ended.status;
    }
  } catch (const UnsuitableTerminal& unsuitable) {
    write_all(STDERR_FILENO, unsuitable.reason + "\n");
    status = kErrorStopStatus;
  } catch (const std::bad_alloc&) {
    // The platform is given back by now; the message stands on a line of its own.
    write_all(STDOUT_FILENO, "Out of memory\n");
    status = kErrorStopStatus;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (const auto page = bonferroni::cli::page_arguments(args)) return run_page(page->printer);
  try {
    std::optional<bonferroni::BreakKeyWatch> break_key;
    if (bonferroni::cli::stops_in_order_at_break(args)) break_key.emplace();
    return bonferroni::cli::run_command_line(args, {std::cout, std::cerr, isatty(STDERR_FILENO) == 1,
                                                    &bonferroni::BreakKeyWatch::pressed, &std::cin,
                                                    isatty(STDOUT_FILENO) == 1, isatty(STDIN_FILENO) == 1});
  } catch (const std::exception& failure) {
    // Not reached for valid input; should a library fail, it says why instead of aborting.
    std::cerr << "bonferroni: " << failure.what() << "\n";
    return bonferroni::cli::kValueFailedStatus;
  }
}
