// The whole program on a scripted platform: keys typed ahead, the run until it
// ends, and the pages as they stood whenever the program waited for a key.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/runtime.hpp"
#include "support/scripted_platform.hpp"

namespace bonferroni::test_support {

// Keeps the page shown at every wait for a key, so a test can look at a screen
// that the program has cleared since.
class RecordingPlatform : public ScriptedPlatform {
 public:
  KeyWait wait_key(Key& key) override;
  std::vector<Page> pages_at_keys;
};

struct ProgramRun {
  RecordingPlatform platform;
  Runtime rt{platform};
  bool returned = false;  // run_program came back after menu choice 6

  // Runs the program as the process entry does, until it has ended.
  void run();

  const Page& page() { return rt.console.page(); }
  // The page at the first wait for a key with a row that starts with `prefix`;
  // fails the test when there is none.
  const Page& page_when(std::string_view prefix);
};

// The first row, from `from` down, whose text starts with `prefix`; 0 when none.
int find_row(const Page& page, std::string_view prefix, int from = 1);
// The trimmed rows `first` to `last`.
std::vector<std::string> rows(const Page& page, int first, int last);
// Two pages alike in every cell and in the cursor; else the first difference.
::testing::AssertionResult SamePage(const Page& expected, const Page& actual);

}  // namespace bonferroni::test_support
