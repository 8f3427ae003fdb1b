// Multiple-comparison adjustments of p-values and their verdicts. Knows
// p-values, methods and error rates, nothing of where the p-values come from
// or how the answers are shown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <string_view>
#include <vector>

namespace bonferroni::adjust {

enum class Method {
  kBonferroni,
  kSidak,
  kHolm,
  kHolmSidak,
  kHochberg,
  kHommel,
  kBenjaminiHochberg,
  kBenjaminiYekutieli,
  kQValue,    // Storey's q-value: an estimate of the share of true nulls times Benjamini-Hochberg's value
  kTwoStage,  // Benjamini, Krieger and Yekutieli's two-stage adaptive procedure at alpha
};

// How Storey's q-value estimates pi0, the share of true nulls (q_values.hpp).
enum class Pi0Method {
  kSmoother,     // a cubic smoothing spline, df 3, over lambda 0.05, 0.10, ..., 0.95, read at 0.95
  kBootstrap,    // the lambda of the grid with the least bootstrap mean squared error (Robinson's closed form)
  kFixedLambda,  // the share of p-values at or above one lambda over 1 - lambda
};

struct Pi0Choice {
  Pi0Method method = Pi0Method::kSmoother;
  double lambda = 0.5;  // kFixedLambda's, in [0, 1)
};

// What the adaptive methods take besides the p-values.
struct AdaptiveSettings {
  Pi0Choice pi0;
  double alpha = 0.05;  // the two-stage procedure's, whose values depend on it
};

// Why the estimate is the conservative pi0 = 1 rather than the method's own.
enum class Pi0Fallback {
  kNone,
  kTruncated,    // no p-value reaches the grid's top lambda: the set looks cut off, its top counts say nothing
  kNotPositive,  // the method's estimate is 0 or below (no p-value at or above the fixed lambda, or the fit's)
};

struct Pi0Estimate {
  double pi0 = 1;
  Pi0Fallback fallback = Pi0Fallback::kNone;
  double largest_p = 0;  // the largest p-value present, what kTruncated compares with 0.95
};

// What an adaptive method estimated on the way: q-value's pi0, the two-stage
// procedure's count of first-stage rejections; the defaults for the others.
struct AdaptiveEstimate {
  Pi0Estimate pi0;
  std::size_t first_stage = 0;
};

// How the values given hold their p-values: as they are, or as natural logs,
// which reach far below the smallest double (ln 1e-400 is -921.03...). On the
// log scale every method works on logs throughout and gives the natural logs
// of the adjusted p-values.
enum class PScale { kProbability, kNaturalLog };

// Throws std::invalid_argument for a value (not NaN) outside the scale's
// range: [0, 1], or at most 0 for a log.
void check_p_value(double value, PScale scale);

// What a method's verdicts hold below alpha.
enum class ErrorRate { kFamilywise, kFalseDiscovery };

struct MethodInfo {
  Method method;
  std::string_view name;   // the command line's and the forms' name: "bonferroni", "holm-sidak", "bh", ...
  std::string_view title;  // for captions: "Bonferroni", "Holm-Šidák", "Benjamini-Hochberg", ...
  ErrorRate controls;
  // Estimated from the whole set (pi0, or a first stage at alpha): no value
  // of its own at each rank, no bound at a threshold, and not in `all`.
  bool adaptive = false;
};

// Every method, in the order `all` lists them.
std::span<const MethodInfo> methods();
const MethodInfo& info(Method method);

// The p-values of one family of tests, ranked once, when a method first needs
// their order, so that any number of methods adjust them without sorting
// again; Bonferroni and Šidák read them in place and never rank them. Throws
// std::invalid_argument when a p-value present lies outside [0, 1] (a log
// outside [-inf, 0]) or `tests` is below their count, and std::length_error
// beyond 2^32 - 1 p-values given.
// The ranking holds 16 bytes per p-value present (32 while sorting them);
// Hommel's pass takes 12 more. `p` must outlive it.
class RankedPValues {
 public:
  // A missing value (NaN) keeps its place and is not counted. `tests` is the
  // number of tests, at least the count of p-values present; 0 means that
  // count. The tests beyond the p-values given count as p-values of 1.
  explicit RankedPValues(std::span<const double> p, std::size_t tests = 0, PScale scale = PScale::kProbability);

  std::span<const double> given() const { return p_; }  // missing ones included
  PScale scale() const { return scale_; }
  std::size_t size() const { return p_.size(); }
  std::size_t present() const { return present_; }
  std::size_t tests() const { return tests_; }

  // The adjusted p-values into `out` (of size(), else std::invalid_argument),
  // in the order of the p-values given, on the scale given; NaN where one is
  // missing. Safe to call from several threads at once.
  // Returns what an adaptive method estimated.
  AdaptiveEstimate adjust(Method method, std::span<double> out, const AdaptiveSettings& settings = {}) const;

  // A p-value present and its place among the p-values given.
  struct Ranked {
    double p;
    std::uint32_t index;
  };
  // Ascending by p-value (-0 read as 0), ties in the order given; on the log
  // scale `p` is the log.
  std::span<const Ranked> ranked() const;

 private:
  std::span<const double> p_;
  std::size_t present_ = 0;
  std::size_t tests_;
  PScale scale_;
  mutable std::once_flag ranking_;
  mutable std::vector<Ranked> ranked_;
};

// The adjusted p-values, in the order of `p`. A missing value (NaN) stays NaN
// and is not counted. `tests` is the number of tests, at least the count of
// p-values present; 0 means that count. Every p-value present lies in [0, 1]
// (on the log scale, every log in [-inf, 0]).
std::vector<double> adjusted_p_values(std::span<const double> p, Method method, std::size_t tests = 0,
                                      PScale scale = PScale::kProbability);

// The verdict: rejected when the adjusted p-value is at most alpha.
inline bool rejected(double adjusted, double alpha) { return adjusted <= alpha; }

}  // namespace bonferroni::adjust
