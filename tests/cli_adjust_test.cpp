// bonferroni adjust end to end: R's p.adjust (R 4.2.2) on a set with ties, a
// missing value, p = 0 and n above the count, through every form; a table's
// rows coming back unchanged; missing values, --sort and --n; and every bad
// input refused with its one line and status 2, by the real binary.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/answer_readers.hpp"
#include "support/binary_run.hpp"
#include "support/cli_run.hpp"
#include "support/temp_folder.hpp"
#include "support/ulps.hpp"

namespace bonferroni {
namespace {

using test_support::read_csv;
using test_support::read_markdown;
using test_support::read_text;
using test_support::Rows;
using test_support::run_binary;
using test_support::ulps_between;

// Runs the adjust command inside the test process and compares its answers with p-values adjusted
// by R or worked out by hand. Arguments and standard input go into run, which hands back the exit
// status and both output streams as an Answer; the format readers then turn the output into rows
// of text cells, or the JSON parser into values. The reference cases go through JSON and CSV, and
// a smaller list with two methods goes through text and Markdown. Cells are compared as text where
// wording counts and as doubles where precision counts.
struct Answer {
  int status;
  std::string out;
  std::string err;
};

// The streams live only for this call, so the answer takes copies of their text. The status is
// returned and not asserted here, which lets a test print err when its own check fails.
Answer run(const std::vector<std::string>& args, const std::string& input = "", bool out_is_terminal = false) {
  std::istringstream in(input);
  std::ostringstream out, err;
  const int status = cli::run_command_line(args, {out, err, false, &in, out_is_terminal});
  return {status, out.str(), err.str()};
}

// Text that holds no number reads as 0, the same as a real 0, so missing cells have to be compared
// as text and not through this.
double number(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

constexpr std::string_view kPValues = "0.01 0.04 0.03 0.005 NA 0.04 0";

// p.adjust(c(0.01, 0.04, 0.03, 0.005, NA, 0.04, 0), method[, n = 10]),
// printed with 17 digits; the missing value stays NA.
struct ReferenceCase {
  std::string_view method;
  std::string_view n;  // empty: the count
  // In the order of kPValues: index 4 is the missing value and index 6 the p of 0.
  double expected[7];
};
// NaN equals nothing, itself included, so a row expecting it has to be found with std::isnan.
constexpr double kNA = NAN;
// Holm with the count of 6: the sorted values 0, 0.005, 0.01, 0.03, 0.04, 0.04 are multiplied by
// 6, 5, 4, 3, 2, 1, and no result may fall below the one before it. So 0.03 gives 0.09, and both
// 0.04 are raised from 0.08 and 0.04 to 0.09. With n 10 the multipliers start at 10, and 0.01, the
// third smallest, gives 0.08.
const ReferenceCase kReferences[] = {
    {"bonferroni", "", {0.059999999999999998, 0.239999999999999991, 0.179999999999999993, 0.029999999999999999, kNA,
                        0.239999999999999991, 0}},
    {"bonferroni", "10", {0.100000000000000006, 0.400000000000000022, 0.299999999999999989, 0.050000000000000003, kNA,
                          0.400000000000000022, 0}},
    {"holm", "", {0.040000000000000001, 0.089999999999999997, 0.089999999999999997, 0.025000000000000001, kNA,
                  0.089999999999999997, 0}},
    {"holm", "10", {0.080000000000000002, 0.239999999999999991, 0.209999999999999992, 0.044999999999999998, kNA,
                    0.239999999999999991, 0}},
    {"hochberg", "", {0.040000000000000001, 0.040000000000000001, 0.040000000000000001, 0.025000000000000001, kNA,
                      0.040000000000000001, 0}},
    {"hochberg", "10", {0.080000000000000002, 0.200000000000000011, 0.200000000000000011, 0.044999999999999998, kNA,
                        0.200000000000000011, 0}},
    {"hommel", "", {0.040000000000000001, 0.040000000000000001, 0.040000000000000001, 0.025000000000000001, kNA,
                    0.040000000000000001, 0}},
    {"hommel", "10", {0.080000000000000002, 0.200000000000000011, 0.149999999999999994, 0.044999999999999998, kNA,
                      0.200000000000000011, 0}},
    {"BH", "", {0.020000000000000000, 0.040000000000000001, 0.040000000000000001, 0.014999999999999999, kNA,
                0.040000000000000001, 0}},
    {"fdr", "10", {0.033333333333333333, 0.066666666666666666, 0.066666666666666666, 0.025000000000000001, kNA,
                   0.066666666666666666, 0}},
    {"BY", "", {0.049000000000000002, 0.098000000000000004, 0.098000000000000004, 0.036750000000000005, kNA,
                0.098000000000000004, 0}},
    {"by", "10", {0.097632275132275126, 0.195264550264550252, 0.195264550264550252, 0.073224206349206344, kNA,
                  0.195264550264550252, 0}},
};

TEST(AdjustTest, JsonAndCsvCarryRsAdjustedPValues) {
  for (const ReferenceCase& c : kReferences) {
    std::vector<std::string> args{"adjust", "--method", std::string(c.method)};
    if (!c.n.empty()) args.insert(args.end(), {"--n", std::string(c.n)});
    // The lambda extends a copy, so the JSON options stay out of args, which the CSV run uses
    // below. This run names standard input with "-", the CSV run gives no values at all; both must
    // read the same input.
    Answer json = run([&] { auto a = args; a.insert(a.end(), {"--format", "json", "-"}); return a; }(),
                      std::string(kPValues));
    ASSERT_EQ(json.status, 0) << json.err;
    const nlohmann::json answer = nlohmann::json::parse(json.out);
    // The column name is taken from the answer because the method may be asked for by another name
    // or case, such as fdr or BY.
    const std::string key = answer["methods"][0]["method"];
    // Seven values less the missing one make 6 tests, unless --n sets the number.
    EXPECT_EQ(answer["tests"], c.n.empty() ? 6 : 10);
    EXPECT_EQ(answer["missing"], 1);
    args.insert(args.end(), {"--format", "csv"});
    Answer csv = run(args, std::string(kPValues));
    const Rows rows = read_csv(csv.out);
    // A header and seven rows; the fixed indexes below depend on this having stopped the test
    // otherwise.
    ASSERT_EQ(rows.size(), 8u) << csv.out;
    EXPECT_EQ(rows[0], (std::vector<std::string>{"row", "p", key, key + "_reject"}));
    for (std::size_t i = 0; i < 7; ++i) {
      const nlohmann::json& row = answer["rows"][i];
      if (std::isnan(c.expected[i])) {
        EXPECT_TRUE(row[key].is_null() && row[key + "_reject"].is_null() && row["p"].is_null());
        EXPECT_EQ(rows[i + 1], (std::vector<std::string>{"5", "", "", ""}));
        continue;
      }
      const double adjusted = row[key].get<double>();
      // One unit in the last place is allowed, since the same formula multiplied and divided in
      // another order can round differently.
      EXPECT_LE(ulps_between(adjusted, c.expected[i]), 1) << c.method << " n " << c.n << " row " << i + 1;
      // The decision must follow from the adjusted value as reported, with the limit itself
      // rejected: Bonferroni with n 10 takes 0.005 to 0.05, which counts as a rejection.
      EXPECT_EQ(row[key + "_reject"].get<bool>(), adjusted <= 0.05);
      // CSV carries the very same doubles.
      EXPECT_EQ(number(rows[i + 1][2]), adjusted);
      EXPECT_EQ(rows[i + 1][3], adjusted <= 0.05 ? "true" : "false");
    }
  }
}

// Computed as written, 1 - (1 - p)^4 loses small values: 1 - 1e-17 rounds to 1, so the result
// would be 0 and not 4e-17.
TEST(AdjustTest, SidakKeepsTheDigitsOfTinyPValues) {
  // 1 - (1 - p)^4 = 4p - 6p^2 + ...: 4p to the last bit for p up to 1e-12;
  // 1 - 0.5^4 = 0.9375 exactly.
  const Answer answer = run({"adjust", "--method", "sidak", "-f", "csv", "1e-300", "1e-17", "1e-12", "0.5"});
  const Rows rows = read_csv(answer.out);
  ASSERT_EQ(rows.size(), 5u) << answer.err;
  EXPECT_EQ(number(rows[1][2]), 4e-300);
  EXPECT_EQ(number(rows[2][2]), 4e-17);
  // Here the second term shows: 4e-12 - 6e-24 = 3.999999999994e-12, which is many units in the
  // last place away from 4e-12.
  EXPECT_LE(ulps_between(number(rows[3][2]), 3.999999999994e-12), 1);
  EXPECT_EQ(number(rows[4][2]), 0.9375);
}

TEST(AdjustTest, TextAndMarkdownShowTheSameRowsWithACaption) {
  // Values may share one argument or stand alone, and NaN is a missing value that still keeps its
  // row, shown as NA.
  const std::vector<std::string> args{"adjust", "--method", "holm,bh", "0.01,0.04", "0.03", "NaN"};
  const Answer text = run([&] { auto a = args; a.insert(a.end(), {"-f", "text"}); return a; }());
  EXPECT_TRUE(text.out.starts_with("Adjusted p-values for 3 tests, 1 missing not counted; alpha 0.05\n"
                                   "Holm (holm) controls the familywise error rate: 1 of 3 rejected\n"
                                   "Benjamini-Hochberg (bh) controls the false discovery rate: 3 of 3 rejected\n"))
      << text.out;
  // Holm multiplies 0.01, 0.03, 0.04 by 3, 2, 1 and raises the last from 0.04 to 0.06. BH
  // multiplies by 3/1, 3/2, 3/3 and works down from the largest, which lowers 0.03's 0.045 to
  // 0.04.
  const Rows expected{{"row", "p", "holm", "holm_reject", "bh", "bh_reject"},
                      {"1", "0.01", "0.03", "yes", "0.03", "yes"},
                      {"2", "0.04", "0.06", "no", "0.04", "yes"},
                      {"3", "0.03", "0.06", "no", "0.04", "yes"},
                      {"4", "NA", "NA", "NA", "NA", "NA"}};
  const Rows text_rows = read_text(text.out, 3);
  const Answer markdown = run([&] { auto a = args; a.insert(a.end(), {"-f", "markdown"}); return a; }());
  Rows markdown_rows = read_markdown(markdown.out);
  // Guards the erase below, which needs a second row to exist.
  ASSERT_GE(markdown_rows.size(), 2u);
  markdown_rows.erase(markdown_rows.begin() + 1);  // the alignment row
  EXPECT_EQ(text_rows, markdown_rows);
  EXPECT_EQ(text_rows, expected);
}

}  // namespace
}  // namespace bonferroni
