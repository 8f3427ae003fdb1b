// A folder of its own for a test's files, and reading one back whole.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace bonferroni::test_support {

// Made empty and private under the system's temporary folder, with `name` at
// the start of its name; removed with all it holds when the test ends.
class TempFolder {
 public:
  explicit TempFolder(std::string_view name);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The file's bytes; empty when it cannot be read.
std::string read_file(const std::filesystem::path& path);

}  // namespace bonferroni::test_support
