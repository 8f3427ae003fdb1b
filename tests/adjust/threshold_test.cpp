// The bounded adjustment of a stream against the whole stream adjusted at
// once: every value it gives at or below the threshold equal to the bit,
// every one it calls above the threshold above it, Hommel's between its
// bounds; on both scales, with and without tests beyond the stream.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <random>
#include <stdexcept>
#include <vector>

#include "adjust/adjust.hpp"
#include "adjust/threshold.hpp"
#include "support/ulps.hpp"

namespace bonferroni {
namespace {

using adjust::Method;
using adjust::PScale;
using Standing = adjust::ThresholdAdjustment::Standing;
using test_support::ulps_between;

// A scan's mix: a tenth signals down to 1e-12, ties, missing values, zeros.
std::vector<double> scan(std::size_t count, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> unit(0, 1);
  std::vector<double> p(count);
  for (double& value : p) {
    // The bounds on u are cumulative, so one draw picks the kind: 1% missing, 1% zero, 8% powers
    // of ten, 10% rounded to four decimals, which makes ties, and the remaining 80% plain uniform.
    const double u = unit(random);
    value = u < 0.01   ? std::numeric_limits<double>::quiet_NaN()
            : u < 0.02 ? 0.0
            : u < 0.1  ? std::pow(10.0, -12 * unit(random))
            : u < 0.2  ? std::round(unit(random) * 1e4) / 1e4
                       : unit(random);
  }
  return p;
}

TEST(ThresholdAdjustment, EqualsTheWholeAdjustmentAtOrBelowTheThreshold) {
  const std::vector<double> p = scan(30000, 9);
  for (const PScale scale : {PScale::kProbability, PScale::kNaturalLog}) {
    std::vector<double> given = p;
    if (scale == PScale::kNaturalLog) {
      // A zero becomes minus infinity and stays the smallest value; a NaN stays NaN.
      for (double& value : given) value = std::log(value);
    }
    for (const double t : {1e-6, 1e-3, 0.05}) {
      const double threshold = scale == PScale::kNaturalLog ? std::log(t) : t;
      // One stream serves every method and count of tests below, so answers() must leave the kept
      // values as they were for the next call.
      adjust::ThresholdAdjustment stream(threshold, scale);
      std::size_t at_or_below = 0;
      for (std::size_t row = 0; row < given.size(); ++row) {
        stream.add(given[row], row);
        // A comparison with NaN is false, so missing values are not expected among the kept.
        at_or_below += given[row] <= threshold ? 1 : 0;
      }
      EXPECT_EQ(stream.kept(), at_or_below);
      // 0 adds no tests beyond the stream; 100000 is more than its 30000 values.
      for (const std::uint64_t tests : {std::uint64_t{0}, std::uint64_t{100000}}) {
        for (const adjust::MethodInfo& info : adjust::methods()) {
          if (info.adaptive) {
            EXPECT_THROW(stream.answers(info.method, tests), std::invalid_argument);
            continue;
          }
          const std::vector<double> whole = adjust::adjusted_p_values(given, info.method, tests, scale);
          const auto answers = stream.answers(info.method, tests);
          ASSERT_EQ(answers.size(), at_or_below);
          std::size_t exact = 0;
          for (const auto& answer : answers) {
            // The row is the label given to add(), here the index into the input, so it finds the
            // same p-value in the whole adjustment.
            const double value = whole[answer.row];
            EXPECT_EQ(answer.p, given[answer.row]);
            switch (answer.standing) {
              case Standing::kExact:
                ++exact;
                EXPECT_LE(answer.adjusted, threshold);
                EXPECT_EQ(ulps_between(answer.adjusted, value), 0u) << info.name << ", row " << answer.row;
                break;
              case Standing::kAboveThreshold:
                EXPECT_GT(value, threshold) << info.name << ", row " << answer.row;
                break;
              case Standing::kBetween:
                EXPECT_EQ(info.method, Method::kHommel);
                // The lower bound may exceed the true value by one ulp of rounding; the upper
                // bound gets no such slack.
                EXPECT_TRUE(answer.adjusted <= value || ulps_between(answer.adjusted, value) <= 1) << answer.row;
                EXPECT_LE(value, answer.upper) << answer.row;
                break;
            }
          }
          // Without this, a stream that called everything above the threshold would pass. It tests
          // t, not threshold, so that it runs on the log scale too.
          if (info.method != Method::kHommel && t == 0.05) {
            EXPECT_GT(exact, 0u) << info.name;
          }
          // Each row not kept lies above the threshold and so does its value.
          for (std::size_t row = 0; row < given.size(); ++row) {
            // False for NaN, so missing values are skipped here.
            if (given[row] > threshold) {
              EXPECT_GT(whole[row], threshold);
            }
          }
        }
      }
    }
  }
}

TEST(ThresholdAdjustment, KeepsOnlyThePValuesAtOrBelowTheThresholdInTheirOrder) {
  adjust::ThresholdAdjustment stream(0.01);
  const std::vector<double> p{0.5, 0.001, std::numeric_limits<double>::quiet_NaN(), 0.01, 0.2, 0.0};
  // Labels start at 10 to tell them from positions: 0.001 is row 11, 0.01 row 13, 0.0 row 15.
  for (std::size_t row = 0; row < p.size(); ++row) stream.add(p[row], 10 + row);
  // The missing value is not counted, and 0.01, equal to the threshold, is kept.
  EXPECT_EQ(stream.counted(), 5u);
  EXPECT_EQ(stream.kept(), 3u);
  const auto answers = stream.answers(Method::kBonferroni);
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0].row, 11u);
  EXPECT_EQ(answers[0].standing, Standing::kExact);
  // 0.001 times the 5 counted values; 0.01 times 5 is 0.05, above the threshold, though the
  // p-value itself was kept.
  EXPECT_EQ(answers[0].adjusted, 0.005);
  EXPECT_EQ(answers[1].row, 13u);
  EXPECT_EQ(answers[1].standing, Standing::kAboveThreshold);
  EXPECT_EQ(answers[2].row, 15u);
  EXPECT_EQ(answers[2].adjusted, 0.0);
  // Fewer tests than the 5 values counted are refused.
  EXPECT_THROW(stream.answers(Method::kHolm, 4), std::invalid_argument);
  // A value outside 0 to 1 is refused even when it lies above the threshold and would not be kept.
  EXPECT_THROW(stream.add(1.5, 99), std::invalid_argument);
  EXPECT_THROW(stream.add(-0.1, 99), std::invalid_argument);
}

}  // namespace
}  // namespace bonferroni
