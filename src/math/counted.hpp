// A result with the number of rounds that produced it: the terms of a series
// or the passes of a search. The count is what tests and benchmarks look at;
// the program itself uses only the value.
#pragma once

namespace bonferroni {

struct Counted {
  double value = 0;
  int count = 0;
};

}  // namespace bonferroni
