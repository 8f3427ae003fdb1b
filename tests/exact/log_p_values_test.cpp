// The logs of observed statistics' p-values against mpmath 1.3.0 at 60
// digits: log(erfc(|z| / sqrt 2)) (less log 2 for one tail), the regularized
// betainc(df / 2, 1 / 2, 0, df / (df + t^2)) / 2 for t and r (through t =
// r sqrt(df / (1 - r^2))), betainc(df2 / 2, df1 / 2, 0, df2 / (df2 + df1 f))
// for F and gammainc(df / 2, x / 2, inf) for chi-squared; within 1e-14
// relative, down to p = 10^-(2e19).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string_view>

#include "exact/log_p_values.hpp"

namespace bonferroni {
namespace {

// Checks log p-values for z, t, r, F and chi-squared against fixed natural logarithms. Each table
// row pairs a deferred call with its reference, and one loop runs the calls and compares. The rows
// mix ordinary p-values with ones too small for a double: the smallest positive double has a log
// near -744.4, so at z = 45 the p-value itself would round to 0 and only its log, about -1017, can
// be compared.
TEST(LogPValues, AgainstMpmathAboveAndFarBelowTheDoubleRange) {
  struct Row {
    // Printed when a row misses, since every row shares the one assertion in the loop.
    std::string_view what;
    // The lambdas capture nothing and hold their own arguments, so functions with different
    // parameter lists fit one table; df come before the statistic.
    std::function<double()> log_p;
    double expected;
  };
  // One tail keeps the sign of z: at -3 it is nearly the whole distribution, so the log is only
  // -0.00135. Two tails ignore the sign, so 45 and -45 share a value, log 2 = 0.693 above the
  // one-tailed one. For t = 1e300 the square, 1e600, overflows a double, so these rows need a
  // route that never forms it in double.
  const Row rows[]{
      {"z 45, one tail", [] { return exact::log_p_value_z(45, 1); }, -1017.2260942419524},
      {"z 45, two tails", [] { return exact::log_p_value_z(45, 2); }, -1016.5329470613924},
      {"z -45, two tails", [] { return exact::log_p_value_z(-45, 2); }, -1016.5329470613924},
      {"z 38, one tail", [] { return exact::log_p_value_z(38, 1); }, -726.5572160188201},
      {"z 1000, two tails", [] { return exact::log_p_value_z(1000, 2); }, -500007.1335476316},
      {"z 1e10, one tail", [] { return exact::log_p_value_z(1e10, 1); }, -5e+19},
      {"z 3, two tails", [] { return exact::log_p_value_z(3, 2); }, -5.914579040950405},
      {"z -3, one tail", [] { return exact::log_p_value_z(-3, 1); }, -0.0013508099647481938},
      {"t 1e100, df 5, two tails", [] { return exact::log_p_value_t(5, 1e100, 2); }, -1148.3491430806494},
      {"t 1e10, df 100, one tail", [] { return exact::log_p_value_t(100, 1e10, 1); }, -2075.550607279178},
      {"t 2.5, df 3, two tails", [] { return exact::log_p_value_t(3, 2.5, 2); }, -2.433757589909799},
      {"t 50, df 1e6, two tails", [] { return exact::log_p_value_t(1e6, 50, 2); }, -1252.5770650615627},
      {"r 0.9999999999999999, df 10", [] { return exact::log_p_value_r(10, 0.9999999999999999, 2); },
       -181.62030966367382},
      {"r 0.99, df 1000, one tail", [] { return exact::log_p_value_r(1000, 0.99, 1); }, -1962.880809725145},
      {"F 1e200, df 5 and 10", [] { return exact::log_p_value_f(5, 10, 1e200); }, -2296.657167467742},
      {"F 1e4, df 3 and 1000", [] { return exact::log_p_value_f(3, 1000, 1e4); }, -1713.7811281016216},
      {"F 4.5, df 2 and 7", [] { return exact::log_p_value_f(2, 7, 4.5); }, -2.8933750061456376},
      {"chi-squared 2000, df 10", [] { return exact::log_p_value_chi_square(10, 2000); }, -975.5430287171021},
      {"chi-squared 1e5, df 3", [] { return exact::log_p_value_chi_square(3, 1e5); }, -49994.46931862031},
      {"chi-squared 2e7, df 1e7", [] { return exact::log_p_value_chi_square(1e7, 2e7); }, -1534272.7286134586},
      {"chi-squared 9.5, df 4", [] { return exact::log_p_value_chi_square(4, 9.5); }, -3.000800145190741},
      {"t 1e300, df 100, two tails", [] { return exact::log_p_value_t(100, 1e300, 2); }, -68849.82515692594},
      {"t 1e300, df 1, one tail", [] { return exact::log_p_value_t(1, 1e300, 1); }, -691.9202577840631},
      {"t 1e200, df 0.5, two tails", [] { return exact::log_p_value_t(0.5, 1e200, 2); }, -230.70260824961613},
      {"F 1e300, df 100 and 100", [] { return exact::log_p_value_f(100, 100, 1e300); }, -34472.68570043923},
      {"F 1e300, df 1 and 1", [] { return exact::log_p_value_f(1, 1, 1e300); }, -345.8393466543963},
      {"chi-squared 1e7, df 1", [] { return exact::log_p_value_chi_square(1, 1e7); }, -5000008.284839278},
      {"chi-squared 1e6, df 100", [] { return exact::log_p_value_chi_square(100, 1e6); }, -499501.5698404489},
      {"chi-squared 1e7, df 1e5", [] { return exact::log_p_value_chi_square(1e5, 1e7); }, -4719752.414649991},
  };
  for (const Row& row : rows) {
    const double log_p = row.log_p();
    // The tolerance scales with the reference because magnitudes run from about 1e-3 to 5e19: for
    // z = 1000 it is about 5e-9. The references are negative, so without fabs the tolerance would
    // be negative and no row could pass.
    EXPECT_NEAR(log_p, row.expected, 1e-14 * std::fabs(row.expected)) << row.what;
  }
}

}  // namespace
}  // namespace bonferroni
