// bonferroni adjust --threshold: the stream's kept rows against the whole
// input adjusted at once, every value at or below the threshold equal to the
// bit (the shortest text of a double reads back to it), every other written
// as above it; Hommel's range holding the whole adjustment's value; and the
// options it is not taken with.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/cli_run.hpp"
#include "cli/command_line.hpp"
#include "support/answer_readers.hpp"
#include "support/temp_folder.hpp"

namespace bonferroni {
namespace {

using test_support::run_cli;
using test_support::read_csv;

// Both runs read the same text, and each row the stream keeps is looked up by its number in the
// whole answer. Its third field is then one of three forms: above the threshold, a range, or an
// exact value.
TEST(ThresholdStreamTest, KeptRowsEqualTheWholeAdjustmentAtOrBelowTheThreshold) {
  // The fixed seed repeats the same input on every run of a build, so a failing row can be found
  // again.
  std::mt19937_64 random(6);
  std::uniform_real_distribution<double> unit(0, 1);
  std::string input;
  for (int i = 0; i < 20000; ++i) {
    const double u = unit(random);
    char text[32];
    // About one value in twenty is 10 to a power between -10 and 0, so that enough small ones
    // survive adjustment over 20000 tests; the rest are uniform. Seventeen significant digits read
    // back to the same double.
    std::snprintf(text, sizeof text, "%.17g", u < 0.05 ? std::pow(10.0, -10 * unit(random)) : unit(random));
    input += text;
    input += i % 3 == 0 ? " " : "\n";  // several a line, as plain values may be
  }
  for (const char* method : {"bonferroni", "sidak", "holm", "holm-sidak", "hochberg", "bh", "by", "hommel"}) {
    // An empty n leaves --n out, so the tests are the 20000 values read; 30000 claims more tests
    // than values.
    for (const std::string n : {"", "30000"}) {
      std::vector<std::string> whole_args{"adjust", "--method", method, "--format", "csv"};
      std::vector<std::string> stream_args{"adjust", "--threshold", "1e-3", "--method", method, "--format", "csv"};
      if (!n.empty()) {
        whole_args.insert(whole_args.end(), {"--n", n});
        stream_args.insert(stream_args.end(), {"--n", n});
      }
      const auto whole = read_csv(run_cli(whole_args, input).out);
      const auto streamed = run_cli(stream_args, input);
      ASSERT_EQ(streamed.status, 0) << streamed.err;
      const auto kept = read_csv(streamed.out);
      // Row 0 is the header, so this asks for at least one kept row; without one the loop below
      // would check nothing.
      ASSERT_GT(kept.size(), 1u);
      std::size_t exact = 0;
      for (std::size_t r = 1; r < kept.size(); ++r) {
        // Row numbers start at 1 and the whole answer's header sits at index 0, so the number
        // indexes that answer directly. This holds while it is neither sorted nor filtered.
        const std::size_t row = std::stoul(kept[r][0]);
        const std::string& whole_value = whole[row][2];
        EXPECT_EQ(kept[r][1], whole[row][1]) << method << ", row " << row;
        const std::string& value = kept[r][2];
        // This text is the 1e-3 of stream_args as the answer writes it; the two must change
        // together.
        if (value == ">0.001") {
          EXPECT_GT(std::strtod(whole_value.c_str(), nullptr), 1e-3) << method << ", row " << row;
        } else if (const auto range = value.find(".."); range != std::string::npos) {
          const double low = std::strtod(value.substr(0, range).c_str(), nullptr);
          const double high = std::strtod(value.substr(range + 2).c_str(), nullptr);
          const double full = std::strtod(whole_value.c_str(), nullptr);
          // The low end may exceed the whole value by a few roundings; the high end gets no such
          // allowance.
          EXPECT_LE(low, full * (1 + 1e-15)) << method << ", row " << row;
          EXPECT_LE(full, high) << method << ", row " << row;
        } else {
          ++exact;
          EXPECT_EQ(value, whole_value) << method << ", row " << row;
          EXPECT_LE(std::strtod(value.c_str(), nullptr), 1e-3);
        }
      }
      // Hommel's rows may all be ranges, so only the other methods must show an exact value.
      if (std::string(method) != "hommel") {
        EXPECT_GT(exact, 0u) << method;
      }
    }
  }
}

TEST(ThresholdStreamTest, TakenWithPlainValuesOnly) {
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"adjust", "--threshold", "1e-6", "--column", "p"},
       "bonferroni: --threshold: \"1e-6\" streams plain p-values, and --column is given; accepted: --threshold T with "
       "--n N, --method, --alpha, --format and --input (see bonferroni adjust --help)\n"},
      {{"adjust", "--threshold", "1e-6", "--method", "qvalue"},
       "bonferroni: --threshold: \"1e-6\" streams plain p-values, and --method qvalue is given; accepted: --threshold "
       "T with --n N, --method, --alpha, --format and --input (see bonferroni adjust --help)\n"},
      {{"adjust", "--threshold", "1", "0.1"},
       "bonferroni: --threshold: \"1\" is out of range; accepted: a p-value from 1e-100, below 1, such as 1e-6 (see "
       "bonferroni adjust --help)\n"},
  };
  // The input is a valid p-value, so each refusal comes from the options alone.
  for (const auto& c : cases) {
    const auto answer = run_cli(c.args, "0.1\n");
    EXPECT_EQ(answer.status, 2);
    EXPECT_EQ(answer.out, "");
    EXPECT_EQ(answer.err, c.err);
  }
  const auto below = run_cli({"adjust", "--threshold", "0.01", "--n", "2"}, "0.001 0.5 0.3\n");
  EXPECT_EQ(below.err, "bonferroni: --n: \"2\" is below the count of p-values read, 3; accepted: a whole number from 3\n");
  // A stream without separators is refused at --max-line, not held whole.
  const auto endless = run_cli({"adjust", "--threshold", "0.01", "--max-line", "1K"}, std::string(3 << 20, '0'));
  EXPECT_EQ(endless.err, "bonferroni: line 1: a value longer than 1024 bytes; accepted: p-values with blanks, commas "
                         "or line ends between them\n");
  // Two good values come first, so the line number must be kept while streaming, and nothing but
  // the third is blamed.
  const auto bad = run_cli({"adjust", "--threshold", "0.01"}, "0.001\n0.5\n1.5\n");
  EXPECT_EQ(bad.err, "bonferroni: line 3: \"1.5\" is above 1; accepted: p-values from 0 to 1, or empty, NA or NaN for a "
                     "missing value\n");
  // A folder is refused as the whole read refuses it, not read as a stream.
  const test_support::TempFolder folder("threshold input");
  // The folder object must outlive this run, as its path is also needed for the expected message.
  const auto folder_given = run_cli({"adjust", "--threshold", "0.01", "--input", folder.path().string()});
  EXPECT_EQ(folder_given.status, 2);
  EXPECT_EQ(folder_given.err, "bonferroni: --input: \"" + folder.path().string() +
                                  "\" is a folder; accepted: a file to read\n");
}

}  // namespace
}  // namespace bonferroni
