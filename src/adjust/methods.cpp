/*
 * A compile-time table describes each adjustment method in one row, and two functions give access
 * to it: one as a view of all the rows, the other as a linear search by identifier that throws
 * when no row matches.
 */
#include <array>
#include <stdexcept>

#include "adjust/adjust.hpp"

namespace bonferroni::adjust {
namespace {

// The trailing true marks a method that needs an estimate from the data first. adjust_p_values
// reads that flag through info() and refuses such a method, and without a row here a method is
// refused as unknown.
constexpr std::array kMethods{
    MethodInfo{Method::kBonferroni, "bonferroni", "Bonferroni", ErrorRate::kFamilywise},
    MethodInfo{Method::kSidak, "sidak", "Šidák", ErrorRate::kFamilywise},
    MethodInfo{Method::kHolm, "holm", "Holm", ErrorRate::kFamilywise},
    MethodInfo{Method::kHolmSidak, "holm-sidak", "Holm-Šidák", ErrorRate::kFamilywise},
    MethodInfo{Method::kHochberg, "hochberg", "Hochberg", ErrorRate::kFamilywise},
    MethodInfo{Method::kHommel, "hommel", "Hommel", ErrorRate::kFamilywise},
    MethodInfo{Method::kBenjaminiHochberg, "bh", "Benjamini-Hochberg", ErrorRate::kFalseDiscovery},
    MethodInfo{Method::kBenjaminiYekutieli, "by", "Benjamini-Yekutieli", ErrorRate::kFalseDiscovery},
    MethodInfo{Method::kQValue, "qvalue", "Storey's q-value", ErrorRate::kFalseDiscovery, true},
    MethodInfo{Method::kTwoStage, "bky", "Benjamini-Krieger-Yekutieli", ErrorRate::kFalseDiscovery, true},
};

}  // namespace

std::span<const MethodInfo> methods() { return kMethods; }

// The reference points into the static table, so it stays valid for the whole run.
const MethodInfo& info(Method method) {
  for (const MethodInfo& row : kMethods) {
    if (row.method == method) return row;
  }
  throw std::invalid_argument("unknown adjustment method");
}

}  // namespace bonferroni::adjust
