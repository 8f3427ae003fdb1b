/*
 * Makes a uniquely named folder, removes it with its contents when its owner is destroyed, and
 * reads whole files back as raw bytes.
 */
#include "support/temp_folder.hpp"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace bonferroni::test_support {

TempFolder::TempFolder(std::string_view name) {
  std::string pattern = (std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
  // mkdtemp overwrites the six X's in place, so afterwards the pattern is the finished path.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder for " + pattern);
  path_ = pattern;
}

TempFolder::~TempFolder() {
  // With an error_code, a failed removal is ignored instead of throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace bonferroni::test_support
