// Multiple-comparison adjustments of p-values and their verdicts. Knows
// p-values, methods and error rates, nothing of where the p-values come from
// or how the answers are shown.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace bonferroni::adjust {

enum class Method { kBonferroni, kSidak, kHolm, kHolmSidak, kHochberg, kHommel, kBenjaminiHochberg, kBenjaminiYekutieli };

// What a method's verdicts hold below alpha.
enum class ErrorRate { kFamilywise, kFalseDiscovery };

struct MethodInfo {
  Method method;
  std::string_view name;   // the command line's and the forms' name: "bonferroni", "holm-sidak", "bh", ...
  std::string_view title;  // for captions: "Bonferroni", "Holm-Sidak", "Benjamini-Hochberg", ...
  ErrorRate controls;
};

// Every method, in the order `all` lists them.
std::span<const MethodInfo> methods();
const MethodInfo& info(Method method);

// The adjusted p-values, in the order of `p`. A missing value (NaN) stays NaN
// and is not counted. `tests` is the number of tests, at least the count of
// p-values present; 0 means that count. Every p-value present lies in [0, 1].
std::vector<double> adjusted_p_values(std::span<const double> p, Method method, std::size_t tests = 0);

// The verdict: rejected when the adjusted p-value is at most alpha.
inline bool rejected(double adjusted, double alpha) { return adjusted <= alpha; }

}  // namespace bonferroni::adjust
