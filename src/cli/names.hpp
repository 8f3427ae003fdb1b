// Names on the command line are taken in any case of their letters.
#pragma once

#include <cctype>
#include <string_view>

namespace bonferroni::cli {

// `name` is written in lower case.
inline bool same_name(std::string_view given, std::string_view name) {
  if (name.empty() || given.size() != name.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(given[i])) != name[i]) return false;
  }
  return true;
}

}  // namespace bonferroni::cli
