/*
 * Opens the file that --input names and reads it through read_input_text, with the lines going to
 * the caller's sink on the way. For a regular file the size is taken before and after the read and
 * held against the bytes that arrived.
 */
#include "command/input_file.hpp"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "command/input_values.hpp"
#include "command/usage_error.hpp"

namespace bonferroni::cli {

std::ifstream open_input_file(const std::string& given) {
  std::error_code error;
  // On Linux a folder can open for reading and fail only at the first read, so it is refused here.
  if (std::filesystem::is_directory(std::filesystem::path(given), error)) {
    throw InputError("--input: " + quoted_given(given) + " is a folder; accepted: a file to read");
  }
  // Cleared so that a reason left by an earlier call is not reported; if it is still 0 after a
  // failed open, the message falls back to general words.
  errno = 0;
  std::ifstream file(std::filesystem::path(given), std::ios::binary);
  if (!file) {
    const int reason = errno;
    throw InputError("--input: " + quoted_given(given) + " cannot be read: " +
                     (reason != 0 ? std::strerror(reason) : "it does not open") + "; accepted: a file to read");
  }
  return file;
}

InputText read_input_file(const std::string& given, std::size_t max_line, const LineSink& check) {
  const std::string source = "--input " + quoted_given(given);
  const std::filesystem::path path(given);
  std::error_code error;
  std::ifstream file = open_input_file(given);
  // A regular file must end where it stood when it was opened.
  const bool regular = std::filesystem::is_regular_file(path, error);
  // A pipe or device has no size to compare, so the check after the read is left out for it.
  const std::uintmax_t size = regular ? std::filesystem::file_size(path, error) : 0;
  InputText read = read_input_text(file.rdbuf(), source, max_line, true, check, error ? 0 : static_cast<std::size_t>(size));
  if (regular) {
    const std::uintmax_t now = std::filesystem::file_size(path, error);
    if (error || read.bytes != size || now != size) {
      throw InputError(source + " changed while it was read: " + std::to_string(read.bytes) + " bytes read of " +
                       std::to_string(size) + (error ? ", and it is gone" : ", and it holds " + std::to_string(now)) +
                       " now; accepted: a file that stays as it is until it has been read");
    }
  }
  return read;
}

}  // namespace bonferroni::cli
