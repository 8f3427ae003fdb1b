// The critical value of t, from the page's F search.
#pragma once

namespace bonferroni {

struct Runtime;

// t with df degrees of freedom is the root of F with 1 and df; the search and
// the root run in the caller's step. 0 < p < 1.
double find_critical_t(Runtime& rt, double df, double p);

}  // namespace bonferroni
