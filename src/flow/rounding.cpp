/*
 * Rounds a double to a 16-bit or 32-bit integer through one shared template that checks the range
 * after rounding.
 */
#include "flow/rounding.hpp"

#include <cmath>
#include <limits>

#include "runtime/errors.hpp"

namespace bonferroni {
namespace {

template <typename Integer>
Integer round_to(Runtime& rt, double value) {
  // The default rounding mode takes ties to the even neighbour.
  const double rounded = std::nearbyint(value);
  // Written as a negated test so that NaN, which fails both comparisons, raises too. For 16 bits
  // 32767.4 still fits; 32767.5 rounds to 32768 and raises.
  if (!(rounded >= std::numeric_limits<Integer>::min() &&
        rounded <= std::numeric_limits<Integer>::max())) {
    raise_error(rt, kOverflowError);
  }
  return static_cast<Integer>(rounded);
}

}  // namespace

std::int16_t round_to_short(Runtime& rt, double value) { return round_to<std::int16_t>(rt, value); }
std::int32_t round_to_long(Runtime& rt, double value) { return round_to<std::int32_t>(rt, value); }

}  // namespace bonferroni
