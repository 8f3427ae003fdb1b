// Storey's q-values, with the proportion of true nulls (pi0) estimated as R's
// qvalue 2.30.0 estimates it, and where that estimate does not exist, the
// conservative one, pi0 = 1, which makes the q-values Benjamini-Hochberg's.
#pragma once

#include <cstddef>
#include <span>

#include "adjust/adjust.hpp"

namespace bonferroni::adjust {

// The estimate from the p-values present and the tests beyond them, which
// count as p-values of 1 (R's qvalue knows no such tests). Throws
// std::invalid_argument for a fixed lambda outside [0, 1). On the log scale
// the counts compare the logs with ln lambda.
Pi0Estimate estimate_pi0(const RankedPValues& ranking, Pi0Choice choice);

// pi0 times Benjamini-Hochberg's adjusted p-value, in the order of the
// p-values given (NaN where one is missing). R's qvalue forms the running
// minimum of p m / i where Benjamini-Hochberg forms m / i p, an ulp apart at
// times: this keeps every q-value at or below Benjamini-Hochberg's, and equal
// to it when pi0 is 1. `out` has the size of the p-values given; on the log
// scale, ln pi0 plus BH's log.
void q_values(const RankedPValues& ranking, double pi0, std::span<double> out);

// Benjamini, Krieger and Yekutieli's two-stage adaptive procedure, as
// statsmodels' fdr_tsbky: with r the count of Benjamini-Hochberg's adjusted
// p-values at or below alpha / (1 + alpha), each one times (m - r) / m, then
// (1 + alpha), capped at 1; when r is 0 or every test, times (1 + alpha)
// alone. A value at or below alpha is a rejection at alpha (the values
// depend on alpha). On the log scale the logs of the same, the factors added
// as logs. Returns r.
std::size_t two_stage_adjusted(const RankedPValues& ranking, double alpha, std::span<double> out);

}  // namespace bonferroni::adjust
