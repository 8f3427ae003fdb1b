#pragma once

namespace bonferroni::adjust {

// 1 + 1/2 + ... + 1/n, the Benjamini-Yekutieli factor; n >= 1 is a whole number.
double harmonic_number(double n);

}  // namespace bonferroni::adjust
