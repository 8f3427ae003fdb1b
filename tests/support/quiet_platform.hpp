// The quiet platform of the command line, for the benchmarks and the fuzz
// targets: the page is written as always, only never displayed.
#pragma once

#include "platform/quiet_platform.hpp"

namespace bonferroni::test_support {

using QuietPlatform = bonferroni::QuietPlatform;

}  // namespace bonferroni::test_support
