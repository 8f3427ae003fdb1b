#include "linux/terminal_type.hpp"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "text/message_text.hpp"

namespace bonferroni {
namespace {

constexpr std::uint16_t kLegacyMagic = 0432;    // 16-bit numbers
constexpr std::uint16_t kExtendedMagic = 01036;  // 32-bit numbers
constexpr std::size_t kHeaderBytes = 12;
// The place of cursor_address ("cup") among the string capabilities.
constexpr std::size_t kCursorAddress = 10;
// An offset of -1 marks an absent capability, -2 a cancelled one.
constexpr std::uint16_t kLastValidOffset = 0x7FFF;

constexpr std::string_view kSystemFolders[] = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};

std::uint16_t short_at(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

std::optional<std::string> read_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void add_system_folders(std::vector<std::string>& folders) {
  for (std::string_view folder : kSystemFolders) folders.emplace_back(folder);
}

}  // namespace

std::optional<bool> terminfo_has_cursor_address(std::string_view entry) {
  if (entry.size() < kHeaderBytes) return std::nullopt;
  const std::uint16_t magic = short_at(entry, 0);
  if (magic != kLegacyMagic && magic != kExtendedMagic) return std::nullopt;
  const std::size_t name_bytes = short_at(entry, 2);
  const std::size_t booleans = short_at(entry, 4);
  const std::size_t numbers = short_at(entry, 6);
  const std::size_t strings = short_at(entry, 8);
  if (strings <= kCursorAddress) return false;
  std::size_t at = kHeaderBytes + name_bytes + booleans;
  at += at % 2;  // the numbers start on an even byte
  at += numbers * (magic == kExtendedMagic ? 4 : 2);
  at += kCursorAddress * 2;
  if (at + 2 > entry.size()) return std::nullopt;
  return short_at(entry, at) <= kLastValidOffset;
}

std::vector<std::string> terminfo_folders() {
  std::vector<std::string> folders;
  if (const char* own = std::getenv("TERMINFO"); own && *own) folders.emplace_back(own);
  if (const char* home = std::getenv("HOME"); home && *home) folders.push_back(std::string(home) + "/.terminfo");
  if (const char* list = std::getenv("TERMINFO_DIRS"); list && *list) {
    std::string_view rest(list);
    for (;;) {
      const std::size_t colon = rest.find(':');
      const std::string_view folder = rest.substr(0, colon);
      if (folder.empty()) {
        add_system_folders(folders);
      } else {
        folders.emplace_back(folder);
      }
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  add_system_folders(folders);
  return folders;
}

std::optional<std::string> read_terminfo(std::string_view term, const std::vector<std::string>& folders) {
  // A name that could leave the folder is no terminal type.
  if (term.empty() || term.find('/') != std::string_view::npos || term.starts_with('.')) return std::nullopt;
  static constexpr char kHex[] = "0123456789abcdef";
  const auto first = static_cast<unsigned char>(term[0]);
  // Entries stand under their first letter, or on some systems under its
  // code in hexadecimal.
  const std::string subfolders[] = {std::string(1, term[0]), {kHex[first >> 4], kHex[first & 15]}};
  for (const std::string& folder : folders) {
    for (const std::string& sub : subfolders) {
      if (auto entry = read_file(folder + "/" + sub + "/" + std::string(term))) return entry;
    }
  }
  return std::nullopt;
}

std::optional<std::string> cursor_addressing_refusal(const char* term,
                                                     const std::vector<std::string>& folders) {
  constexpr std::string_view kNeed = "bonferroni: the page needs a terminal that can address the cursor";
  if (term == nullptr || *term == '\0') return std::string(kNeed) + ", and TERM is not set";
  const std::string_view type(term);
  const std::optional<std::string> entry = read_terminfo(type, folders);
  const std::optional<bool> addressable = entry ? terminfo_has_cursor_address(*entry) : std::nullopt;
  // Without a readable entry only the one type known to have no cursor
  // addressing is refused.
  if (addressable.value_or(type != "dumb")) return std::nullopt;
  // The name goes to the terminal: no byte of it may act as a control code.
  return std::string(kNeed) + ", and TERM=" + one_line_text(type) + " cannot";
}

}  // namespace bonferroni
