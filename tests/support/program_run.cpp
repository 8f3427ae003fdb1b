/*
 * Runs the program against scripted keys and gives tests the means to examine its screens. Each
 * wait for a key stores the page last presented; after the run, pages are searched by the start of
 * a row, read as trimmed text or compared whole. Rows and columns count from 1, which leaves 0
 * free to mean that no row was found.
 */
#include "support/program_run.hpp"

#include <gtest/gtest.h>

#include "runtime/errors.hpp"
#include "flow/program.hpp"

namespace bonferroni::test_support {

KeyWait RecordingPlatform::wait_key(Key& key) {
  // The page is stored before the script is consulted, so waits that end in a break or at the end
  // of input are recorded too.
  pages_at_keys.push_back(last_presented);
  return ScriptedPlatform::wait_key(key);
}

void ProgramRun::run() {
  try {
    run_program(rt);
    // Set before end_program, so a ProgramEnded thrown there still leaves it true, while one
    // thrown inside run_program leaves it false.
    returned = true;
    end_program(rt);
  } catch (const ProgramEnded&) {
  }
}

// The result refers into pages_at_keys, so it must not be kept across a further run, which may
// move the stored pages.
const Page& ProgramRun::page_when(std::string_view prefix) {
  for (const Page& shown : platform.pages_at_keys) {
    if (find_row(shown, prefix) != 0) return shown;
  }
  ADD_FAILURE() << "no key was awaited with a row starting " << prefix;
  return rt.console.page();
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

::testing::AssertionResult SamePage(const Page& expected, const Page& actual) {
  for (int row = 1; row <= kScreenRows; ++row) {
    if (expected.row(row) == actual.row(row)) continue;
    auto failure = ::testing::AssertionFailure() << "row " << row << " differs:\n  expected ["
                                                 << row_text(expected, row) << "]\n  actual   ["
                                                 << row_text(actual, row) << "]";
    // Rows that differ only in colour print the same text, so the first column with another
    // attribute is named as well.
    for (int column = 1; column <= kScreenColumns; ++column) {
      if (expected.at(row, column).attribute != actual.at(row, column).attribute) {
        failure << "\n  attribute at column " << column;
        break;
      }
    }
    return failure;
  }
  if (expected.cursor_row != actual.cursor_row || expected.cursor_column != actual.cursor_column ||
      expected.cursor_shape != actual.cursor_shape) {
    return ::testing::AssertionFailure()
           << "cursor " << expected.cursor_row << "," << expected.cursor_column << " shape "
           << static_cast<int>(expected.cursor_shape) << " expected, " << actual.cursor_row << ","
           << actual.cursor_column << " shape " << static_cast<int>(actual.cursor_shape) << " shown";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace bonferroni::test_support
