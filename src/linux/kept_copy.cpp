#include "linux/kept_copy.hpp"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>
#include <utility>

#include "linux/cp437.hpp"
#include "linux/fd_write.hpp"

namespace bonferroni {
namespace {

constexpr std::string_view kFolderName = "/bonferroni";
// Tries at a file name nobody has taken, as mkstemp makes them.
constexpr int kNameTries = 100;

std::string failure(const std::string& what, int error_number) {
  return what + ": " + std::strerror(error_number);
}

// mkdir -p with the mode the state folder asks for; true when every part
// stands (what each is, is looked at when the folder is opened).
bool make_folders(const std::string& folder, std::string& error) {
  for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    const std::string part = folder.substr(0, end);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      error = failure(part, errno);
      return false;
    }
    if (end == std::string::npos) break;
  }
  return true;
}

// The folder opened, when it is the user's own real folder that no one else
// can write to (as ssh asks of ~/.ssh): a copy put anywhere else could be
// read, replaced or sent somewhere by someone else. -1 and why, when not.
int open_own_folder(const std::string& folder, std::string& error) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    const int open_error = errno;
    struct stat link {};
    if (::lstat(folder.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
      error = folder + " is a symbolic link; copies are kept only in a real folder of your own (remove the link "
                       "and it is made anew)";
    } else {
      error = failure(folder, open_error);
    }
    return -1;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    error = failure(folder, errno);
  } else if (info.st_uid != ::geteuid()) {
    error = folder + " belongs to another user; copies are kept only in a folder of your own";
  } else if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
    error = folder + " is writable by others (mode " + mode +
            "); copies are kept only in a folder no one else can write to (chmod go-w it)";
  } else {
    return fd;
  }
  ::close(fd);
  return -1;
}

// "print-20261221-004531-CxuMf5.prn": the local date and time, and six
// letters or digits of chance so that copies of one second do not meet.
std::string copy_name(unsigned long long chance) {
  constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string name = std::string("print-") + stamp + "-";
  for (int i = 0; i < 6; ++i, chance /= kLetters.size()) name += kLetters[chance % kLetters.size()];
  return name + ".prn";
}

// A new file of the folder, mode 0600, made there and nowhere else; -1 when
// none could be made.
int create_copy(int folder_fd, std::string& name) {
  for (int attempt = 0; attempt < kNameTries; ++attempt) {
    unsigned long long chance = 0;
    if (::getrandom(&chance, sizeof chance, 0) != static_cast<ssize_t>(sizeof chance)) {
      chance = static_cast<unsigned long long>(std::time(nullptr)) * 2654435761u + static_cast<unsigned>(::getpid());
    }
    name = copy_name(chance + static_cast<unsigned long long>(attempt));
    const int fd = ::openat(folder_fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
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
  const int folder_fd = open_own_folder(folder, copy.error);
  if (folder_fd < 0) return copy;
  std::string name;
  const int fd = create_copy(folder_fd, name);
  if (fd < 0) {
    copy.error = failure(folder, errno);
    ::close(folder_fd);
    return copy;
  }
  const std::string path = folder + "/" + name;
  const bool written = write_all(fd, std::string_view(reinterpret_cast<const char*>(job.data()), job.size()));
  const int write_error = errno;
  if (::close(fd) != 0 || !written) {
    copy.error = failure(path, written ? errno : write_error);
    ::unlinkat(folder_fd, name.c_str(), 0);
    ::close(folder_fd);
    return copy;
  }
  ::close(folder_fd);
  copy.kept = true;
  copy.path = path;
  return copy;
}

std::vector<std::string> job_lines(std::span<const std::uint8_t> job) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < job.size(); ++i) {
    const std::uint8_t byte = job[i];
    if (byte == '\r' || byte == '\n') {
      if (byte == '\r' && i + 1 < job.size() && job[i + 1] == '\n') ++i;
      lines.push_back(std::exchange(line, {}));
    } else {
      line += cp437_glyph(byte);
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

}  // namespace bonferroni
