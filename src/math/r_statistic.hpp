// The critical value of the correlation r, from the page's F search.
#pragma once

namespace bonferroni {

struct Runtime;

// r with df degrees of freedom is sqrt(F / (df + F)) for F with 1 and df, in
// a step of its own. 0 < p < 1.
double find_critical_r(Runtime& rt, double df, double p);

}  // namespace bonferroni
