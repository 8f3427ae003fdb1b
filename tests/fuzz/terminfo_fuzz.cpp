// Random bytes as a compiled terminfo entry, of either format: nothing may
// crash, hang or read past the bytes given (the sanitizers watch), and the
// entry read back from a terminfo folder decides the refusal as it reads.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "linux/terminal_type.hpp"

namespace {

// One folder for the whole run, holding the entry of the type "fuzz"; it goes
// when the run ends.
struct EntryFolder {
  std::string path;
  EntryFolder() {
    path = (std::filesystem::temp_directory_path() / "terminfo-fuzz-XXXXXX").string();
    if (::mkdtemp(path.data()) == nullptr) std::abort();
    std::filesystem::create_directory(path + "/f");
  }
  ~EntryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

const std::string& folder() {
  static const EntryFolder made;
  return made.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace bonferroni;
  // A heap block of exactly the entry's size, so that a read past its end is
  // one past the block.
  const auto bytes = std::make_unique<char[]>(size + (size == 0 ? 1 : 0));
  if (size > 0) std::memcpy(bytes.get(), data, size);
  const std::string_view entry(bytes.get(), size);
  const std::optional<bool> addressable = terminfo_has_cursor_address(entry);

  std::ofstream(folder() + "/f/fuzz", std::ios::binary | std::ios::trunc).write(bytes.get(), size);
  const bool refused = cursor_addressing_refusal("fuzz", {folder()}).has_value();
  // An entry that is no entry is taken to be like xterm's.
  if (refused != (addressable == false)) std::abort();
  return 0;
}
