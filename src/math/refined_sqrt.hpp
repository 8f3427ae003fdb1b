// A square root polished by two Newton steps, always both taken.
#pragma once

namespace bonferroni {

struct Runtime;

// x > 0; 0 raises Overflow (0 / 0) and a negative x raises it at the root.
double refined_sqrt(Runtime& rt, double x);

}  // namespace bonferroni
