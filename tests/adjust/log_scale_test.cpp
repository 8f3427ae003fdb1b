// p-values below the double range, as natural logs: their conversions
// against mpmath 1.3.0 at 50 digits (the double nearest the log), and every
// method's adjusted values on the log scale against the definitions evaluated
// by mpmath at 60 digits from p = 10^-x (tests/adjust/check_by_accuracy.py's
// mpmath), -log10 of each within 1e-12 relative.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <random>
#include <string_view>
#include <vector>

#include "adjust/adjust.hpp"
#include "adjust/log_p.hpp"
#include "support/ulps.hpp"

namespace bonferroni {
namespace {

using adjust::Method;
using adjust::PScale;
using test_support::WithinUlps;

// The log has to come straight from the digits and the exponent. Converting the text to a double
// first would turn 1e-400 into 0 and its log into minus infinity, where the row asks for -400
// times ln 10, that is -921.034.
TEST(LogP, ReadsADecimalNumberAtAnyExponent) {
  struct Row {
    std::string_view text;
    double log_p;  // mpmath.log(mpf(text)), rounded to a double
  };
  // The rows move the decimal point in each direction. The 30-digit number with e-500 is
  // 1.2346e-471, so its log is near -1084.307, and the 1 in the 63rd decimal place gives -63 ln
  // 10. The text 12 is accepted with a positive log: the reader does not check that a number is a
  // p-value, which RankedPValues does later.
  const Row rows[]{
      {"1e-400", -921.0340371976183},
      {"3.35e-442", -1016.5336507575312},
      {"0.05", -2.995732273553991},
      {"12", 2.4849066497880004},
      {"1", 0.0},
      {"0.000001", -13.815510557964274},
      {"123456789012345678901234567890e-500", -1084.30685777788},
      {"4.9406564584124654e-324", -744.4400719213812},
      {"1E+0", 0.0},
      {".5", -0.6931471805599453},
      {"5.", 1.6094379124341003},
      {"2.5e-100000", -230257.5930086727},
      {"0.000000000000000000000000000000000000000000000000000000000000001", -145.06286085862487},
  };
  for (const Row& row : rows) {
    // A refusal comes back as an empty optional, so the ASSERT has to stand before the dereference
    // two lines below.
    const std::optional<double> log_p = adjust::log_of_decimal(row.text);
    ASSERT_TRUE(log_p.has_value()) << row.text;
    EXPECT_TRUE(WithinUlps(row.log_p, *log_p, 1)) << row.text;
  }
  // Zero is refused in both spellings, as it has no finite log. So are a sign before the number, a
  // point or an exponent without digits, anything before or after the number, and the hexadecimal,
  // inf and nan spellings that strtod would take. The last text is well formed, but its exponent
  // of seventeen nines is refused too.
  for (const std::string_view text : {"", ".", "e5", "1e", "1e+", "0", "0.000", "-1e-5", "+1", "1e-5x", "1..2", "0x1p-3",
                                      "inf", "nan", "1,5", " 1", "1e-99999999999999999"}) {
    EXPECT_FALSE(adjust::log_of_decimal(text).has_value()) << text;
  }
}

TEST(LogP, WritesADecimalPowerAndMinusLog10) {
  struct Row {
    double neg_log10;
    double mantissa;  // mpmath: 10^-x over its power of ten, to the digits the log holds
    std::int64_t exponent;
    int digits;
  };
  // The log of a tiny number is large, and its absolute rounding error becomes a relative error of
  // the number. Near 230258.5, the size of the log of 1e-100000, neighbouring doubles lie 2.9e-11
  // apart, which leaves about nine or ten digits of the mantissa. Near 1016.5, for the first row,
  // they lie 1.1e-13 apart, which leaves twelve.
  const Row rows[]{
      {441.47453, 3.35328140003, -442, 12},  // 3.3532814000320523
      {100000, 1.0, -100000, 9},             // the log of 1e-100000 is 1.7e-11 relative below it
      {0.5, 3.16227766016838, -1, 15},       // 3.1622776601683795
      {0.1, 7.94328234724281, -1, 15},       // 7.9432823472428150
  };
  for (const Row& row : rows) {
    const double log_p = adjust::log_of_neg_log10(row.neg_log10);
    // The way to a natural log and back multiplies or divides by a rounded ln 10, so the result
    // may be a few roundings off. The bound is relative because the rows run from 0.1 to 100000.
    EXPECT_NEAR(adjust::neg_log10_of_log(log_p), row.neg_log10, 1e-15 * row.neg_log10);
    const adjust::DecimalPower power = adjust::decimal_of_log(log_p);
    // The exponent is that of the rounded mantissa. For 441.47453 the power is 10^0.52547 times
    // 10^-442. For 100000 the log lies a little below the power of ten, so the mantissa taken from
    // it is 9.9999999998 with -100001, which rounds to 10 at nine digits and has to carry into 1.0
    // with -100000.
    EXPECT_EQ(power.exponent, row.exponent) << row.neg_log10;
    EXPECT_EQ(power.digits, row.digits) << row.neg_log10;
    // One ulp is far less than the gap between 3.3532814000320523 and the row's 3.35328140003, so
    // the mantissa must come back already rounded to the stated number of digits.
    EXPECT_TRUE(WithinUlps(row.mantissa, power.mantissa, 1)) << row.neg_log10 << ": " << power.mantissa;
  }
  // std::log(0.1) is itself rounded and may fall on either side of the true log. Whichever side it
  // takes, the mantissa has to stay in [1, 10), never printing as 10 with an exponent one too low.
  const adjust::DecimalPower tenth = adjust::decimal_of_log(std::log(0.1));
  EXPECT_GE(tenth.mantissa, 1.0);
  EXPECT_LT(tenth.mantissa, 10.0);
}

// The p-values go in as natural logs and the answers are compared as -log10, because most of the
// small ones would be 0 as doubles. Multiplying a p-value by m takes log10 m off its -log10: with
// 2 tests, 400 becomes 400 - 0.30103 = 399.69897 under Bonferroni.
TEST(LogScale, EveryMethodAgainstMpmathDownToOneIn10To100000) {
  struct Answer {
    Method method;
    std::vector<double> neg_log10;  // of each adjusted value
  };
  struct Case {
    std::string_view name;
    std::vector<double> neg_log10;  // of each p-value
    std::size_t tests;
    std::vector<Answer> answers;
  };
  // The tied pair at 400 tells stepping down from stepping up. It holds ranks 3 and 4 of 12, with
  // factors 10 and 9: Holm carries the larger forward and gives both 400 - 1 = 399, while Hochberg
  // takes the smaller and gives both 400 - 0.95424 = 399.04576. The second list comes again with
  // 20 tests, eight of them without a p-value.
  const Case cases[]{
      {"1e-400 and 1e-300", {400, 300}, 2,
        {
         {Method::kBonferroni, {399.6989700043360188, 299.6989700043360188}},
         {Method::kSidak, {399.6989700043360188, 299.6989700043360188}},
         {Method::kHolm, {399.6989700043360188, 300.0}},
         {Method::kHolmSidak, {399.6989700043360188, 300.0}},
         {Method::kHochberg, {399.6989700043360188, 300.0}},
         {Method::kHommel, {399.6989700043360188, 300.0}},
         {Method::kBenjaminiHochberg, {399.6989700043360188, 300.0}},
         {Method::kBenjaminiYekutieli, {399.52287874528033756, 299.82390874094431876}},
        }},
      {"down to 1e-100000, ties", {100000, 50000, 400, 400, 320, 307.5, 12, 3, 1.5, 0.5, 0.01, 0}, 12,
        {
         {Method::kBonferroni, {99998.920818753952375, 49998.920818753952375, 398.92081875395237517, 398.92081875395237517, 318.92081875395237517, 306.42081875395237517, 10.920818753952375172, 1.9208187539523751723, 0.42081875395237517228, 0, 0, 0}},
         {Method::kSidak, {99998.920818753952375, 49998.920818753952375, 398.92081875395237517, 398.92081875395237517, 318.92081875395237517, 306.42081875395237517, 10.920818753954763792, 1.9232059784512720139, 0.49490502330835992512, 0.0045603695509085100162, 0.0000000000000000000084040321362620848497, 0}},
         {Method::kHolm, {99998.920818753952375, 49998.958607314841775, 399.0, 399.0, 319.09691001300805641, 306.65490195998574317, 11.221848749616356367, 2.3010299956639811952, 0.89794000867203760957, 0.022878745280337562705, 0, 0}},
         {Method::kHolmSidak, {99998.920818753952375, 49998.958607314841775, 399.0, 399.0, 319.09691001300805641, 306.65490195998574317, 11.221848749617442104, 2.3018985844829360127, 0.91859292675305354939, 0.1672956510794880397, 0.00022508544610929122963, 0}},
         {Method::kHochberg, {99998.920818753952375, 49998.958607314841775, 399.04575749056067513, 399.04575749056067513, 319.09691001300805641, 306.65490195998574317, 11.221848749616356367, 2.3010299956639811952, 0.89794000867203760957, 0.022878745280337562705, 0, 0}},
         {Method::kHommel, {99998.920818753952375, 49998.958607314841775, 399.04575749056067513, 399.04575749056067513, 319.09691001300805641, 306.65490195998574317, 11.221848749616356367, 2.3010299956639811952, 0.89794000867203760957, 0.022878745280337562705, 0, 0}},
         {Method::kBenjaminiHochberg, {99998.920818753952375, 49999.221848749616356, 399.52287874528033756, 399.52287874528033756, 319.61978875828839398, 307.1989700043360188, 11.765916793966632003, 2.8239087409443187579, 1.3750612633917000469, 0.42081875395237517228, 0, 0}},
         {Method::kBenjaminiYekutieli, {99998.429007492941712, 49998.730037488605693, 399.03106748426967441, 399.03106748426967441, 319.12797749727773083, 306.70715874332535566, 11.274105532955968854, 2.3320974799336556094, 0.88325000238103689837, 0, 0, 0}},
        }},
      {"down to 1e-100000, ties", {100000, 50000, 400, 400, 320, 307.5, 12, 3, 1.5, 0.5, 0.01, 0}, 20,
        {
         {Method::kBonferroni, {99998.698970004336019, 49998.698970004336019, 398.6989700043360188, 398.6989700043360188, 318.6989700043360188, 306.1989700043360188, 10.698970004336018805, 1.6989700043360188048, 0.19897000433601880479, 0, 0, 0}},
         {Method::kSidak, {99998.698970004336019, 49998.698970004336019, 398.6989700043360188, 398.6989700043360188, 318.6989700043360188, 306.1989700043360188, 10.698970004340144602, 1.7030906388408304696, 0.32411690204661684969, 0.00021683128816403342192, 0.00000000000000000000000000000000060574517923619309533, 0}},
         {Method::kHolm, {99998.698970004336019, 49998.721246399047171, 398.74472749489669393, 398.74472749489669393, 318.79588001734407522, 306.32390874094431876, 10.853871964321761974, 1.8860566476931632308, 0.42081875395237517228, 0, 0, 0}},
         {Method::kHolmSidak, {99998.698970004336019, 49998.721246399047171, 398.74472749489669393, 398.74472749489669393, 318.79588001734407522, 306.32390874094431876, 10.853871964324584888, 1.8886606752373607917, 0.49490502330835992512, 0.0066857320029698190309, 0.00000000000000001621948793216897174, 0}},
         {Method::kHochberg, {99998.698970004336019, 49998.721246399047171, 398.76955107862172607, 398.76955107862172607, 318.79588001734407522, 306.32390874094431876, 10.853871964321761974, 1.8860566476931632308, 0.42081875395237517228, 0, 0, 0}},
         {Method::kHommel, {99998.698970004336019, 49998.721246399047171, 398.76955107862172607, 398.76955107862172607, 318.79588001734407522, 306.32390874094431876, 10.853871964321761974, 1.8860566476931632308, 0.42081875395237517228, 0, 0, 0}},
         {Method::kBenjaminiHochberg, {99998.698970004336019, 49999.0, 399.3010299956639812, 399.3010299956639812, 319.39794000867203761, 306.97712125471966244, 11.544068044350275635, 2.6020599913279623904, 1.1532125137753436794, 0.19897000433601880479, 0, 0}},
         {Method::kBenjaminiYekutieli, {99998.142940270995379, 49998.44397026665936, 398.74500026232334119, 398.74500026232334119, 318.8419102753313976, 306.42109152137902243, 10.988038311009635627, 2.0460302579873223821, 0.59718278043470367101, 0, 0, 0}},
        }},
  };
  for (const Case& c : cases) {
    std::vector<double> log_p;
    for (const double x : c.neg_log10) log_p.push_back(adjust::log_of_neg_log10(x));
    for (const Answer& answer : c.answers) {
      const std::vector<double> adjusted = adjust::adjusted_p_values(log_p, answer.method, c.tests, PScale::kNaturalLog);
      for (std::size_t i = 0; i < log_p.size(); ++i) {
        const double x = adjust::neg_log10_of_log(adjusted[i]);
        // The bound is relative with no absolute part, so an expected 0 has to be met exactly. It
        // also reaches answers just below 1: Šidák for 10^-0.01 among 12 tests is 1 - 1.9e-20,
        // which a double rounds to 1, yet its -log10 of 8.4e-21 is required to twelve digits.
        EXPECT_NEAR(x, answer.neg_log10[i], 1e-12 * answer.neg_log10[i])
            << c.name << ", " << c.tests << " tests, " << adjust::info(answer.method).name << ", p-value " << i;
      }
    }
  }
}

// Where the p-values are doubles, the logs' answers are the logs of the
// doubles' answers, to the rounding of both, ties, zeros, ones and missing
// values included; for Hommel the hull of the logs is the hull of the p-values.
TEST(LogScale, WithinTheDoubleRangeTheLogsOfTheAnswersOfTheDoubles) {
  std::mt19937_64 random(400);
  std::uniform_real_distribution<double> unit(0, 1);
  for (const std::size_t count : {10, 300, 3000}) {
    std::vector<double> p(count);
    for (double& value : p) {
      const double u = unit(random);
      // The draw u picks the kind of value, and a fresh draw gives the value itself. The multiples
      // of 0.01 make ties. The powers stop at 1e-250, well above the subnormal numbers near
      // 1e-308, so the answers on the plain scale keep their full precision and can serve as the
      // reference.
      value = u < 0.05 ? std::numeric_limits<double>::quiet_NaN()
              : u < 0.1 ? 0.0
              : u < 0.15 ? 1.0
              : u < 0.3 ? std::pow(10.0, -250 * unit(random))
              : u < 0.5 ? std::round(unit(random) * 100) / 100
                        : unit(random);
    }
    std::vector<double> log_p(count);
    // std::log carries the special values over: NaN stays NaN, 0 becomes minus infinity and 1
    // becomes 0.
    for (std::size_t i = 0; i < count; ++i) log_p[i] = std::log(p[i]);
    // With twice as many tests as entries, at least half of the tests have no p-value and the log
    // scale has to count them as well.
    for (const std::size_t tests : {std::size_t{0}, 2 * count}) {
      for (const adjust::MethodInfo& info : adjust::methods()) {
        const std::vector<double> linear = adjust::adjusted_p_values(p, info.method, tests);
        const std::vector<double> logs = adjust::adjusted_p_values(log_p, info.method, tests, PScale::kNaturalLog);
        for (std::size_t i = 0; i < count; ++i) {
          if (std::isnan(p[i])) {
            EXPECT_TRUE(std::isnan(logs[i]));
            continue;
          }
          const double expected = std::log(linear[i]);
          // An adjusted value of 0 has the log minus infinity. The difference of two infinities is
          // NaN, which would fail EXPECT_NEAR, so these are compared for equality.
          if (std::isinf(expected)) {
            EXPECT_EQ(logs[i], expected) << info.name << ", " << count << ", " << i;
          } else if (expected == 0) {  // 1 as a double: the log may see how far below 1
            // An answer of 1 - 1e-17 is 1 as a double, while its log is still -1e-17. The log may
            // therefore lie slightly below 0, by no more than 2.2e-16, but never above it.
            EXPECT_LE(logs[i], 0.0);
            EXPECT_GE(logs[i], -0x1p-52) << info.name << ", " << count << ", " << i;
          } else {
            // The absolute part matters for answers close to 1. At 0.999 the log is about -0.001
            // and the relative part shrinks to 1e-16, while the rounding of the plain answer alone
            // moves its log by about that much.
            EXPECT_NEAR(logs[i], expected, 1e-13 * std::fabs(expected) + 1e-15) << info.name << ", " << count << ", "
                                                                                   << i << ", p " << p[i];
          }
        }
      }
    }
  }
}

// A log of 0.5 means p = 1.65, though 0.5 is a valid p-value on the plain scale, so the range
// check depends on the scale. Minus infinity is p = 0 and both zeros are p = 1, so the ends of the
// range are accepted.
TEST(LogScale, RefusesALogAboveZero) {
  EXPECT_THROW(adjust::RankedPValues(std::vector{-1.0, 0.5}, 0, PScale::kNaturalLog), std::invalid_argument);
  EXPECT_NO_THROW(adjust::RankedPValues(std::vector{-std::numeric_limits<double>::infinity(), 0.0, -0.0}, 0,
                                        PScale::kNaturalLog));
}

}  // namespace
}  // namespace bonferroni
