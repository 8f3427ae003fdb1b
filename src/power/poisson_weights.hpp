// The Poisson weights of a noncentral chi-squared or F mixture, from their mode.
#pragma once

namespace bonferroni::power {

class PoissonWeights {
 public:
  // mean >= 0: half the noncentrality.
  explicit PoissonWeights(long double mean);

  long mode() const { return mode_; }
  // e^-mean mean^j / j! at the mode.
  long double at_mode() const { return at_mode_; }
  // The weight at j + 1 over the weight at j.
  long double ratio(long j) const { return mean_ / (j + 1); }

 private:
  long double mean_;
  long mode_;
  long double at_mode_;
};

}  // namespace bonferroni::power
