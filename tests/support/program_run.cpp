#include "support/program_run.hpp"

#include <gtest/gtest.h>

#include "console/errors.hpp"
#include "flow/program.hpp"

namespace bonferroni::test_support {

KeyWait RecordingPlatform::wait_key(Key& key) {
  pages_at_keys.push_back(last_presented);
  return ScriptedPlatform::wait_key(key);
}

void ProgramRun::run() {
  try {
    run_program(rt);
    returned = true;
    end_program(rt);
  } catch (const ProgramEnded&) {
  }
}

const Page& ProgramRun::page_when(std::string_view prefix) const {
  for (const Page& shown : platform.pages_at_keys) {
    if (find_row(shown, prefix) != 0) return shown;
  }
  ADD_FAILURE() << "no key was awaited with a row starting " << prefix;
  return rt.console.page;
}

int find_row(const Page& page, std::string_view prefix, int from) {
  for (int row = from; row <= kScreenRows; ++row) {
    if (row_text(page, row).starts_with(prefix)) return row;
  }
  return 0;
}

std::vector<std::string> rows(const Page& page, int first, int last) {
  std::vector<std::string> texts;
  for (int row = first; row <= last; ++row) texts.push_back(row_trimmed(page, row));
  return texts;
}

}  // namespace bonferroni::test_support
