// Adjusting a stream of p-values of any length in memory bounded by the ones
// at or below a threshold t. Among M tests, every unseen rank j (a p-value
// above t) enters Bonferroni's, Šidák's, Holm's, Holm-Šidák's, Hochberg's,
// Benjamini-Hochberg's and Benjamini-Yekutieli's values only through terms of
// at least its own p-value (M / j, M + 1 - j and the harmonic factor are at
// least 1, and each rounding keeps the order): so every adjusted value at or
// below t is exactly, to the bit, what the whole stream adjusted at once
// gives, from the kept p-values and M alone, and one above t is known to be
// above t. Hommel's value lies between Benjamini-Hochberg's and Hochberg's:
// between those two bounds it is given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "adjust/adjust.hpp"

namespace bonferroni::adjust {

class ThresholdAdjustment {
 public:
  // `threshold` on `scale`: t itself, or ln t.
  explicit ThresholdAdjustment(double threshold, PScale scale = PScale::kProbability);

  // One p-value of the stream (on the scale given) and its row; NaN is a
  // missing one, not counted. Throws std::invalid_argument for a p-value
  // outside [0, 1] (a log above 0).
  void add(double p, std::uint64_t row);

  std::uint64_t counted() const { return counted_; }  // the p-values present so far
  std::size_t kept() const { return kept_p_.size(); }  // those at or below t

  enum class Standing {
    kExact,           // `adjusted` is the value
    kAboveThreshold,  // the value lies above t
    kBetween,         // Hommel's value lies in [adjusted, upper]
  };
  struct Answer {
    std::uint64_t row;
    double p;
    Standing standing;
    double adjusted;  // the value, or Hommel's lower bound
    double upper;     // Hommel's upper bound
  };

  // The kept p-values' answers among `tests` tests (0: the count seen; else
  // at least it), in the order of the stream. Throws std::invalid_argument
  // for fewer tests than counted and for an adaptive method.
  std::vector<Answer> answers(Method method, std::uint64_t tests = 0) const;

 private:
  double threshold_;
  PScale scale_;
  std::uint64_t counted_ = 0;
  std::vector<double> kept_p_;
  std::vector<std::uint64_t> kept_rows_;
};

}  // namespace bonferroni::adjust
