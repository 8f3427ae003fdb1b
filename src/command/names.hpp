// Names on the command line are taken in any case of their letters.
#pragma once

#include <string_view>

namespace bonferroni::cli {

// Whether `given` is `name` but for the case of its letters: the Latin
// letters of ASCII, Latin-1 and Latin Extended-A (so "ŠIDÁK" is "Šidák"), in
// UTF-8. An empty name is never given.
bool same_name(std::string_view given, std::string_view name);

}  // namespace bonferroni::cli
