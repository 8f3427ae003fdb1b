// p-values as natural logs, which reach far below the smallest double: their
// conversions from and to decimal text's numbers and -log10 p.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace bonferroni::adjust {

// ln p of a positive decimal number written as digits with an optional point
// and an optional exponent (1e-400, 0.05, 3.35E-442, 12), at any exponent:
// the digits and the exponent are kept apart, so nothing underflows, and the
// log is formed in long double (nearly always the double nearest the true
// one). Nothing for any other text, zero among it.
std::optional<double> log_of_decimal(std::string_view text);

// -log10 p from ln p and back, in long double.
double neg_log10_of_log(double log_p);
double log_of_neg_log10(double neg_log10_p);

// p = mantissa * 10^exponent, 1 <= mantissa < 10, for a finite ln p: how a
// p-value below the double range is written. A double's ln p pins p down to
// |ln p| * 2^-53 relative, so the mantissa is rounded to the significant
// digits that holds with a margin, about 15.3 - log10(|ln p|) (15 at most, 1
// at least).
struct DecimalPower {
  double mantissa;
  std::int64_t exponent;
  int digits;  // significant digits in the mantissa
};
DecimalPower decimal_of_log(double log_p);

}  // namespace bonferroni::adjust
