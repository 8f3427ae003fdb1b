#include "adjust/harmonic.hpp"

#include <cmath>

namespace bonferroni::adjust {

// Up to 2^20 terms a compensated sum in long double, so the double it rounds
// to is the nearest one to the true sum; beyond, the asymptotic expansion,
// whose first omitted term, 1 / (252 n^6), lies far below the last digit.
double harmonic_number(double n) {
  if (n <= 0x1p20) {
    long double sum = 0;
    long double lost = 0;
    for (double i = 1; i <= n; ++i) {
      const long double term = 1.0L / i - lost;
      const long double next = sum + term;
      lost = (next - sum) - term;
      sum = next;
    }
    return static_cast<double>(sum);
  }
  constexpr long double kEulerGamma = 0.577215664901532860606512090082402431L;
  const long double x = n;
  const long double x2 = x * x;
  return static_cast<double>(std::log(x) + kEulerGamma + 0.5L / x - 1.0L / (12 * x2) + 1.0L / (120 * x2 * x2));
}

}  // namespace bonferroni::adjust
