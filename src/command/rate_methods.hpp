// The methods that turn the experimentwise rate alpha and the number of
// comparisons m into per-comparison rates, one row each. A method knows
// nothing of the statistics that turn a rate into a critical value.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace bonferroni::cli {

struct RateMethod {
  std::string_view name;   // as the command line and the forms name it
  std::string_view title;  // for captions, and taken as a name too
  // A ladder gives m rates, ranks 1 to m; otherwise one rate, rank 0.
  bool ladder;
  double (*rate)(double alpha, double m, double rank);
};

// The rows, in the order of rate_methods().
enum class RateRule : std::uint8_t { kBonferroni, kSidak, kHolm };

std::span<const RateMethod> rate_methods();
const RateMethod& rate_method(RateRule rule);
// By name or title, letters in any case; nullptr when there is none.
const RateMethod* find_rate_method(std::string_view name);

}  // namespace bonferroni::cli
