/*
 * Turns the user's text for a printer into a PrinterDestination, or into a string that says why it
 * was refused. choose_printer picks the source and read_printer_destination sorts the text by its
 * prefix; queue names, files and devices then get their own checks. Nothing is opened or created
 * here, so the state of a path can still change before printing.
 */
#include "linux/printer_destination.hpp"

#include <sys/stat.h>

#include <filesystem>

#include "text/message_text.hpp"

namespace bonferroni {
namespace {

constexpr std::string_view kQueuePrefix = "lp:";
constexpr std::string_view kFilePrefix = "file:";
constexpr std::string_view kOption = "--printer";
constexpr std::string_view kForms = "a device such as /dev/usb/lp0, lp:QUEUE or file:PATH";

// The name later becomes an argument of the spooler program, hence no leading dash.
bool usable_queue_name(std::string_view name) {
  if (name.empty() || name.front() == '-') return false;
  for (const char c : name) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and count as a blank
    // without this cast.
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= ' ' || byte == 0x7F) return false;
  }
  return true;
}

std::variant<PrinterDestination, std::string> read_file(std::string_view text) {
  if (text.empty()) return std::string("file: names no file");
  namespace fs = std::filesystem;
  std::error_code error;
  // Fixes a relative path now: "out.txt" given in /home/u becomes /home/u/out.txt, and its folder
  // to check is /home/u.
  const fs::path path = fs::absolute(fs::path(text), error);
  if (error) return std::string(text) + ": " + error.message();
  struct stat info {};
  // A failed stat passes, since a missing file is created when printing opens it.
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    // A FIFO or a device would hold the page until someone read it.
    return path.string() + (S_ISDIR(info.st_mode) ? " is a folder" : " is not a regular file");
  }
  const fs::path folder = path.parent_path();
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    return "the folder " + folder.string() + " does not exist";
  }
  return PrinterDestination{PrinterDestination::Kind::kFile, path.string()};
}

std::variant<PrinterDestination, std::string> read_device(std::string_view text) {
  const std::string path(text);
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && !S_ISCHR(info.st_mode)) {
    return path + " is not a device (file:" + path + " appends to a file)";
  }
  return PrinterDestination{PrinterDestination::Kind::kDevice, path};
}

}  // namespace

std::variant<PrinterDestination, std::string> read_printer_destination(std::string_view text) {
  if (text.starts_with(kQueuePrefix)) {
    const std::string_view queue = text.substr(kQueuePrefix.size());
    if (!usable_queue_name(queue)) return std::string("lp: needs a queue name (no blanks, not starting with -)");
    return PrinterDestination{PrinterDestination::Kind::kQueue, std::string(queue)};
  }
  if (text.starts_with(kFilePrefix)) return read_file(text.substr(kFilePrefix.size()));
  if (text.starts_with('/')) return read_device(text);
  return "not a printer: give " + std::string(kForms);
}

std::variant<PrinterDestination, std::string> choose_printer(const std::optional<std::string>& option,
                                                             const char* variable) {
  std::string source;
  std::string_view text;
  // An option that is present but empty still wins over the variable, and is refused below.
  if (option) {
    source = kOption;
    text = *option;
  } else if (variable != nullptr && variable[0] != '\0') {
    source = kPrinterVariable;
    text = variable;
  } else {
    return PrinterDestination{};
  }
  if (text.empty()) {
    return "bonferroni: " + source + " needs a destination: " + std::string(kForms);
  }
  auto read = read_printer_destination(text);
  // The complaint can quote the user's text, so both parts are put on one line.
  if (auto* complaint = std::get_if<std::string>(&read)) {
    return "bonferroni: " + source + " " + one_line_text(text, 200) + ": " + one_line_text(*complaint);
  }
  return read;
}

}  // namespace bonferroni
