// The process entry. With no arguments (or only the page's own option): the
// Linux platform, the program inside its frame, and the exit status of the way
// it ended. With any other arguments: the command line, which answers and
// exits with its own status.
//
// Stopped by Ctrl+C (the page's break, a table stopped in order), the process
// dies of SIGINT once everything is given back, instead of exiting with 130:
// a calling shell learns so that the user broke it, and a loop or script
// around it stops too, where an exit of its own would make it go on. A table,
// or a decision's answer, stopped by SIGTERM or SIGHUP dies of that signal the
// same way, its rows written whole.
#include <signal.h>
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

int run_command_line(const std::vector<std::string>& args) {
  using namespace bonferroni;
  const StopSignalWatch stop(cli::stops_in_order_at_break(args) ? StopSignalWatch::From::kStart
                                                                 : StopSignalWatch::From::kStopInOrder);
  return cli::run_command_line(args, {std::cout, std::cerr, isatty(STDERR_FILENO) == 1,
                                      &StopSignalWatch::stop_asked, &std::cin, isatty(STDOUT_FILENO) == 1,
                                      &StopSignalWatch::stop_in_order, isatty(STDIN_FILENO) == 1});
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (const auto page = bonferroni::cli::page_arguments(args)) {
    const int status = run_page(page->printer);
    if (status == bonferroni::kBreakStatus) bonferroni::die_by_signal(SIGINT);
    return status;
  }
  try {
    const int status = run_command_line(args);
    // A table stopped answers with the page's break status, the same number.
    static_assert(bonferroni::cli::kStoppedStatus == bonferroni::kBreakStatus);
    if (status == bonferroni::cli::kStoppedStatus) {
      // The rows written before the stop stay written, whole.
      std::cout.flush();
      bonferroni::die_by_signal(bonferroni::StopSignalWatch::stop_signal());
    }
    return status;
  } catch (const std::bad_alloc&) {
    // Said in words: the input or the table outgrew the memory the process may have.
    std::cerr << "bonferroni: out of memory: the machine, or the limit on this process's memory, cannot hold what "
                 "the command needs; give it less input, or a shorter table\n";
    return bonferroni::cli::kValueFailedStatus;
  } catch (const std::exception& failure) {
    // Not reached for valid input; should a library fail, it says why instead of aborting.
    std::cerr << "bonferroni: " << failure.what() << "\n";
    return bonferroni::cli::kValueFailedStatus;
  }
}
