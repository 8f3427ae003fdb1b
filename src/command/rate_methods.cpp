#include "command/rate_methods.hpp"

#include <array>
#include <cmath>

#include "command/names.hpp"

namespace bonferroni::cli {
namespace {

constexpr std::array kMethods{
    RateMethod{"bonferroni", "Bonferroni", false, [](double alpha, double m, double) { return alpha / m; }},
    // 1 - (1 - alpha)^(1/m) through log1p and expm1, so that a tiny rate keeps
    // its digits instead of cancelling against 1.
    RateMethod{"sidak", "Šidák", false,
               [](double alpha, double m, double) { return -std::expm1(std::log1p(-alpha) / m); }},
    // The thresholds of Holm's step-down procedure: rank i of m at alpha / (m - i + 1).
    RateMethod{"holm", "Holm", true,
               [](double alpha, double m, double rank) { return alpha / (m - rank + 1); }},
};

}  // namespace

std::span<const RateMethod> rate_methods() { return kMethods; }

const RateMethod& rate_method(RateRule rule) { return kMethods[static_cast<std::size_t>(rule)]; }

const RateMethod* find_rate_method(std::string_view name) {
  for (const RateMethod& method : kMethods) {
    // By its name or its title: "Šidák" is sidak.
    if (same_name(name, method.name) || same_name(name, method.title)) return &method;
  }
  return nullptr;
}

}  // namespace bonferroni::cli
