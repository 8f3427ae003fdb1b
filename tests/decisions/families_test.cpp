// --by against R 4.2.2 Patched (2022-11-10 r83330): each method as
// ave(p, g, FUN = function(x) p.adjust(x, method)), and with each family's own
// count of tests from a column, n = c(20, 15, 12)[g + 1], through split and
// unsplit; the set of tests/adjust/families_test.cpp, to the bit, end to end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "adjust/adjust.hpp"
#include "support/answer_readers.hpp"
#include "support/cli_run.hpp"
#include "support/ulps.hpp"

namespace bonferroni {
namespace {

using adjust::Method;
using test_support::read_csv;
using test_support::run_cli;
using test_support::WithinUlps;

constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

// The family g (0, 1, 2), its count of tests n and the p-value, one row each.
const std::string kTable = "g,n,p\n1,15,0.040000000000000001\n2,12,0.46999999999999997\n0,20,0.84099999999999997\n1,15,NA\n1,15,0.010999999999999999\n0,20,0.49099999999999999\n2,12,0.27900000000000003\n2,12,0.65300000000000002\n2,12,0.91500000000000004\n1,15,0.012\n1,15,0.074999999999999997\n1,15,0.24099999999999999\n0,20,0.10100000000000001\n1,15,0.313\n1,15,0.069000000000000006\n0,20,0.041000000000000002\n2,12,NA\n0,20,0.78800000000000003\n2,12,0.308\n2,12,0.70899999999999996\n1,15,0.79200000000000004\n0,20,0.51900000000000002\n2,12,0.044999999999999998\n2,12,0.050999999999999997\n2,12,0.02\n1,15,0.23000000000000001\n0,20,0.191\n1,15,0.93300000000000005\n1,15,0.02\n0,20,0.91200000000000003\n";

struct Answer {
  Method method;
  std::vector<double> adjusted;
};

// ctest runs each test in a process of its own, side by side: the file is named
// for the test that writes it.
std::string written(const std::string& name, const std::string& text) {
  const std::string path = ::testing::TempDir() +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + name;
  std::ofstream(path) << text;
  return path;
}

void expect_as_r(const std::vector<std::string>& options, const std::vector<Answer>& answers) {
  const std::string path = written("families.csv", kTable);
  for (const Answer& answer : answers) {
    std::vector<std::string> args{"adjust", "--input", path, "--column", "p", "--by", "g", "--format", "csv",
                                  "--method", std::string(adjust::info(answer.method).name)};
    args.insert(args.end(), options.begin(), options.end());
    const auto result = run_cli(args);
    ASSERT_EQ(result.status, 0) << result.err;
    const auto rows = read_csv(result.out);
    ASSERT_EQ(rows.size(), answer.adjusted.size() + 1);
    for (std::size_t i = 0; i < answer.adjusted.size(); ++i) {
      const std::string& field = rows[i + 1][3];
      const double value = field.empty() ? kMissing : std::strtod(field.c_str(), nullptr);
      EXPECT_TRUE(WithinUlps(answer.adjusted[i], value, 0)) << adjust::info(answer.method).name << ", row " << i + 1;
    }
  }
}

TEST(FamiliesTest, EachFamilyAdjustedApartAsRsAve) {
  expect_as_r({}, {
      {Method::kBonferroni,
        {0.44, 1, 1, kMissing, 0.121, 1, 1, 1, 1, 0.13200000000000001, 0.82499999999999996, 1, 0.80800000000000005,
         1, 0.75900000000000012, 0.32800000000000001, kMissing, 1, 1, 1, 1, 1, 0.40499999999999997,
         0.45899999999999996, 0.17999999999999999, 1, 1, 1, 0.22, 1}},
      {Method::kHolm,
        {0.32000000000000001, 1, 1, kMissing, 0.121, 1, 1, 1, 1, 0.121, 0.48300000000000004, 1, 0.70700000000000007,
         1, 0.48300000000000004, 0.32800000000000001, kMissing, 1, 1, 1, 1, 1, 0.35999999999999999,
         0.35999999999999999, 0.17999999999999999, 1, 1, 1, 0.17999999999999999, 1}},
      {Method::kHochberg,
        {0.32000000000000001, 0.91500000000000004, 0.91200000000000003, kMissing, 0.12, 0.91200000000000003,
         0.91500000000000004, 0.91500000000000004, 0.91500000000000004, 0.12, 0.44999999999999996,
         0.93300000000000005, 0.70700000000000007, 0.93300000000000005, 0.44999999999999996, 0.32800000000000001,
         kMissing, 0.91200000000000003, 0.91500000000000004, 0.91500000000000004, 0.93300000000000005,
         0.91200000000000003, 0.35699999999999998, 0.35699999999999998, 0.17999999999999999, 0.93300000000000005,
         0.91200000000000003, 0.93300000000000005, 0.17999999999999999, 0.91200000000000003}},
      {Method::kHommel,
        {0.26250000000000001, 0.91500000000000004, 0.91200000000000014, kMissing, 0.10000000000000001,
         0.91200000000000014, 0.91500000000000004, 0.91500000000000004, 0.91500000000000004, 0.108,
         0.44999999999999996, 0.72299999999999998, 0.66849999999999998, 0.93300000000000016, 0.41400000000000003,
         0.32800000000000001, kMissing, 0.91200000000000014, 0.91500000000000004, 0.91500000000000004,
         0.93300000000000016, 0.91200000000000014, 0.315, 0.35699999999999998, 0.16, 0.69000000000000006,
         0.91200000000000014, 0.93300000000000016, 0.16874999999999998, 0.91200000000000014}},
      {Method::kBenjaminiHochberg,
        {0.11, 0.70499999999999996, 0.91200000000000003, kMissing, 0.066000000000000003, 0.83040000000000003, 0.5544,
         0.79762499999999992, 0.91500000000000004, 0.066000000000000003, 0.13749999999999998, 0.33137499999999998,
         0.40400000000000003, 0.38255555555555559, 0.13749999999999998, 0.32800000000000001, kMissing,
         0.91200000000000003, 0.5544, 0.79762499999999992, 0.87120000000000009, 0.83040000000000003, 0.153, 0.153,
         0.153, 0.33137499999999998, 0.5093333333333333, 0.93300000000000005, 0.073333333333333334,
         0.91200000000000003}},
      {Method::kBenjaminiYekutieli,
        {0.33218650793650795, 1, 1, kMissing, 0.19931190476190477, 1, 1, 1, 1, 0.19931190476190477,
         0.41523313492063491, 1, 1, 1, 0.41523313492063491, 0.89145714285714295, kMissing, 1, 1, 1, 1, 1,
         0.43283214285714283, 0.43283214285714283, 0.43283214285714283, 1, 1, 1, 0.22145767195767196, 1}},
  });
}

TEST(FamiliesTest, EachFamilyWithItsCountOfTestsFromAColumn) {
  expect_as_r({"--n-column", "n"}, {
      {Method::kBonferroni,
        {0.59999999999999998, 1, 1, kMissing, 0.16499999999999998, 1, 1, 1, 1, 0.17999999999999999, 1, 1, 1, 1, 1,
         0.82000000000000006, kMissing, 1, 1, 1, 1, 1, 0.54000000000000004, 0.61199999999999999, 0.23999999999999999,
         1, 1, 1, 0.29999999999999999, 1}},
      {Method::kHolm,
        {0.47999999999999998, 1, 1, kMissing, 0.16499999999999998, 1, 1, 1, 1, 0.16800000000000001,
         0.75900000000000012, 1, 1, 1, 0.75900000000000012, 0.82000000000000006, kMissing, 1, 1, 1, 1, 1, 0.495,
         0.51000000000000001, 0.23999999999999999, 1, 1, 1, 0.26000000000000001, 1}},
      {Method::kHochberg,
        {0.47999999999999998, 1, 1, kMissing, 0.16499999999999998, 1, 1, 1, 1, 0.16800000000000001, 0.75, 1, 1, 1,
         0.75, 0.82000000000000006, kMissing, 1, 1, 1, 1, 1, 0.495, 0.51000000000000001, 0.23999999999999999, 1, 1,
         1, 0.26000000000000001, 1}},
      {Method::kHommel,
        {0.41249999999999998, 1, 1, kMissing, 0.14299999999999999, 1, 1, 1, 1, 0.156, 0.75, 1, 1, 1,
         0.69000000000000006, 0.82000000000000006, kMissing, 1, 1, 1, 1, 1, 0.44999999999999996, 0.51000000000000001,
         0.22, 1, 1, 1, 0.24374999999999999, 1}},
      {Method::kBenjaminiHochberg,
        {0.14999999999999999, 0.93999999999999995, 1, kMissing, 0.089999999999999997, 1, 0.73919999999999997, 1, 1,
         0.089999999999999997, 0.1875, 0.45187499999999997, 1, 0.52166666666666672, 0.1875, 0.82000000000000006,
         kMissing, 1, 0.73919999999999997, 1, 1, 1, 0.20399999999999999, 0.20399999999999999, 0.20399999999999999,
         0.45187499999999997, 1, 1, 0.10000000000000001, 1}},
      {Method::kBenjaminiYekutieli,
        {0.49773434898434898, 1, 1, kMissing, 0.29864060939060938, 1, 1, 1, 1, 0.29864060939060938,
         0.6221679362304362, 1, 1, 1, 0.6221679362304362, 1, kMissing, 1, 1, 1, 1, 1, 0.63305497835497826,
         0.63305497835497826, 0.63305497835497826, 1, 1, 1, 0.33182289932289932, 1}},
  });
}

TEST(FamiliesTest, TheCaptionNamesEachFamilyAndEachRowItsFamily) {
  const std::string path = written("genes.csv", "gene,outcome,p\nA,x,0.01\nA,y,0.04\nB,x,0.03\nA,x,0.005\nB,y,NA\n");
  const auto answer = run_cli({"adjust", "--input", path, "--column", "p", "--by", "gene,outcome", "--method", "holm"});
  ASSERT_EQ(answer.status, 0) << answer.err;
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
  EXPECT_EQ(run_cli({"adjust", "--input", counts, "--column", "p", "--by", "gene", "--n-column", "n"}).err,
            "bonferroni: row 2, --n-column \"n\": 11 tests for the family \"A\", which an earlier row gives 10; "
            "accepted: one count in every row of a family\n");
  const std::string short_count = written("short.csv", "gene,n,p\nB,1,0.2\nB,1,0.3\n");
  EXPECT_EQ(run_cli({"adjust", "--input", short_count, "--column", "p", "--by", "gene", "--n-column", "n"}).err,
            "bonferroni: --n-column: 1 tests for the family \"B\" is below its count of values given, 2; accepted: "
            "at least that count\n");
}

}  // namespace
}  // namespace bonferroni
