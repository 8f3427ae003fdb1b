#include "linux/kept_copy.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>

#include "linux/fd_write.hpp"

namespace bonferroni {
namespace {

constexpr std::string_view kFolderName = "/bonferroni";

std::string failure(const std::string& what, int error_number) {
  return what + ": " + std::strerror(error_number);
}

// mkdir -p with the mode the state folder asks for; true when it stands.
bool make_folders(const std::string& folder, std::string& error) {
  for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    const std::string part = folder.substr(0, end);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      error = failure(part, errno);
      return false;
    }
    if (end == std::string::npos) break;
  }
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    error = folder + ": not a folder";
    return false;
  }
  return true;
}

}  // namespace

std::string state_folder(const char* xdg_state_home, const char* home) {
  // A relative XDG_STATE_HOME is to be ignored, as the base directory rules say.
  if (xdg_state_home != nullptr && xdg_state_home[0] == '/') {
    return std::string(xdg_state_home) + std::string(kFolderName);
  }
  if (home != nullptr && home[0] == '/') {
    return std::string(home) + "/.local/state" + std::string(kFolderName);
  }
  return {};
}

std::string state_folder_from_environment() {
  return state_folder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

KeptCopy keep_copy(const std::string& folder, std::span<const std::uint8_t> job) {
  KeptCopy copy;
  if (folder.empty()) {
    copy.error = "no state folder (neither XDG_STATE_HOME nor HOME is set)";
    return copy;
  }
  if (!make_folders(folder, copy.error)) return copy;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string path = folder + "/print-" + stamp + "-XXXXXX.prn";
  const int fd = ::mkostemps(path.data(), 4, O_CLOEXEC);
  if (fd < 0) {
    copy.error = failure(folder, errno);
    return copy;
  }
  const bool written = write_all(fd, std::string_view(reinterpret_cast<const char*>(job.data()), job.size()));
  const int write_error = errno;
  if (::close(fd) != 0 || !written) {
    copy.error = failure(path, written ? errno : write_error);
    ::unlink(path.c_str());
    return copy;
  }
  copy.kept = true;
  copy.path = std::move(path);
  return copy;
}

}  // namespace bonferroni
