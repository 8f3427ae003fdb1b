#include "adjust/harmonic.hpp"

namespace bonferroni::adjust {

double harmonic_number(double n) {
  long double sum = 0;
  for (double i = 1; i <= n; ++i) sum += 1 / i;
  return static_cast<double>(sum);
}

}  // namespace bonferroni::adjust
