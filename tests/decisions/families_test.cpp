// --by against R's ave and p.adjust, end to end, to the bit: the table and its
// source in support/family_references.hpp, each family's count of tests from
// a column.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "adjust/adjust.hpp"
#include "support/answer_readers.hpp"
#include "support/cli_run.hpp"
#include "support/family_references.hpp"
#include "support/ulps.hpp"

namespace bonferroni {
namespace {

using test_support::read_csv;
using test_support::run_cli;
using test_support::WithinUlps;
using namespace test_support::family_references;

// Writes the reference p-values to a file as a table, runs adjust on it with --by, and compares
// the adjusted column with R's values bit for bit. Seventeen significant digits are what makes
// that possible: they bring a double back unchanged, where fewer could alter the input before the
// program sees it. family_table builds the text, written stores it, and expect_as_r repeats the
// run for each method in a list of answers. The last test checks the caption and the refusals on
// small tables of its own.
std::string seventeen_digits(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// The family g (0, 1, 2), its count of tests n and the p-value, one row each.
std::string family_table() {
  std::string text = "g,n,p\n";
  for (std::size_t i = 0; i < kP.size(); ++i) {
    // The count is looked up by family, so the rows of one family agree on it, as --n-column
    // requires.
    text += std::to_string(kFamily[i]) + "," + std::to_string(kTests[kFamily[i]]) + "," +
            (std::isnan(kP[i]) ? std::string("NA") : seventeen_digits(kP[i])) + "\n";
  }
  return text;
}

// ctest runs each test in a process of its own, side by side: the file is named
// for the test that writes it.
std::string written(const std::string& name, const std::string& text) {
  // current_test_info is null outside a running test, so this may be called from a test's body but
  // not while globals are set up.
  const std::string path = ::testing::TempDir() +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + name;
  std::ofstream(path) << text;
  return path;
}

void expect_as_r(const std::vector<std::string>& options, const std::vector<Answer>& answers) {
  const std::string path = written("families.csv", family_table());
  for (const Answer& answer : answers) {
    // The name comes from the method's own entry in adjust, so the references hold method values
    // and not spellings.
    std::vector<std::string> args{"adjust", "--input", path, "--column", "p", "--by", "g", "--format", "csv",
                                  "--method", std::string(adjust::info(answer.method).name)};
    args.insert(args.end(), options.begin(), options.end());
    const auto result = run_cli(args);
    ASSERT_EQ(result.status, 0) << result.err;
    const auto rows = read_csv(result.out);
    ASSERT_EQ(rows.size(), answer.adjusted.size() + 1);
    for (std::size_t i = 0; i < answer.adjusted.size(); ++i) {
      // The columns g, n and p come first, so the adjusted value is the fourth field; the header
      // takes row 0.
      const std::string& field = rows[i + 1][3];
      // An empty field has to be told apart first, as strtod would turn it into 0, a valid
      // p-value.
      const double value = field.empty() ? kMissing : std::strtod(field.c_str(), nullptr);
      // A distance of 0 allows no rounding difference from R.
      EXPECT_TRUE(WithinUlps(answer.adjusted[i], value, 0)) << adjust::info(answer.method).name << ", row " << i + 1;
    }
  }
}

TEST(FamiliesTest, EachFamilyAdjustedApartAsRsAve) { expect_as_r({}, kEachApart); }

// The table has the n column in both tests; this option is what makes the program use it.
TEST(FamiliesTest, EachFamilyWithItsCountOfTestsFromAColumn) { expect_as_r({"--n-column", "n"}, kWithItsCount); }

TEST(FamiliesTest, TheCaptionNamesEachFamilyAndEachRowItsFamily) {
  const std::string path = written("genes.csv", "gene,outcome,p\nA,x,0.01\nA,y,0.04\nB,x,0.03\nA,x,0.005\nB,y,NA\n");
  const auto answer = run_cli({"adjust", "--input", path, "--column", "p", "--by", "gene,outcome", "--method", "holm"});
  ASSERT_EQ(answer.status, 0) << answer.err;
  // Family A, x holds 0.01 and 0.005: Holm gives 0.005 * 2 = 0.01 and 0.01 * 1 = 0.01. Family B, y
  // has a missing value alone, so it is listed with 0 tests.
  EXPECT_EQ(answer.out,
            "Adjusted p-values for 4 tests in 4 families by gene, outcome, each apart, 1 missing not counted; alpha 0.05\n"
            "Holm (holm) controls the familywise error rate in each family: 4 of 4 rejected\n"
            "family A, x: 2 tests, holm 2 rejected\n"
            "family A, y: 1 test, holm 1 rejected\n"
            "family B, x: 1 test, holm 1 rejected\n"
            "family B, y: 0 tests, holm 0 rejected\n"
            "row  family      p  holm  holm_reject\n"
            "  1    A, x   0.01  0.01          yes\n"
            "  2    A, y   0.04  0.04          yes\n"
            "  3    B, x   0.03  0.03          yes\n"
            "  4    A, x  0.005  0.01          yes\n"
            "  5    B, y     NA    NA           NA\n");
  // A family's count from a column must agree across its rows, and cover its p-values.
  const std::string counts = written("counts.csv", "gene,n,p\nA,10,0.01\nA,11,0.04\nB,1,0.2\nB,1,0.3\n");
  // Row 2 is counted without the header. Family B's count is also too small here, but the
  // disagreement in A is what gets reported.
  EXPECT_EQ(run_cli({"adjust", "--input", counts, "--column", "p", "--by", "gene", "--n-column", "n"}).err,
            "bonferroni: row 2, --n-column \"n\": 11 tests for the family \"A\", which an earlier row gives 10; "
            "accepted: one count in every row of a family\n");
  const std::string short_count = written("short.csv", "gene,n,p\nB,1,0.2\nB,1,0.3\n");
  // B stands alone so that its count, 1 for two values, is the fault reported.
  EXPECT_EQ(run_cli({"adjust", "--input", short_count, "--column", "p", "--by", "gene", "--n-column", "n"}).err,
            "bonferroni: --n-column: 1 tests for the family \"B\" is below its count of values given, 2; accepted: "
            "at least that count\n");
}

}  // namespace
}  // namespace bonferroni
