// The longest search of ordinary use, t with 32767 df at p = 0.05 (33 passes of
// some 300,000 terms), whole and in layers: the same series sums of every pass
// with the break check on every term, and those again with one 16-digit number
// text per term. The whole search over the first layer is what the progress
// display and the rest of the search cost on top of the arithmetic.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "runtime/errors.hpp"
#include "runtime/number_text.hpp"
#include "runtime/runtime.hpp"
#include "math/f_statistic.hpp"
#include "math/halving_search.hpp"
#include "math/locations.hpp"
#include "support/quiet_platform.hpp"

namespace bonferroni::bench {
namespace {

constexpr double kTopDf = 1;
constexpr double kBottomDf = 32767;
constexpr double kRate = 0.05;

void BM_WholeSearch(benchmark::State& state) {
  test_support::QuietPlatform platform;
  Runtime rt(platform);
  for (auto _ : state) benchmark::DoNotOptimize(find_critical_f(rt, kTopDf, kBottomDf, kRate));
}

// The F values the search evaluates, in order, the preparation's first.
std::vector<double> evaluated_values() {
  test_support::QuietPlatform platform;
  Runtime rt(platform);
  const FSearchStart set_up = f_search_start(rt, kTopDf, kBottomDf, kRate);
  std::vector<double> values{set_up.start};
  halving_search(
      rt, set_up.start,
      [&](double f) {
        values.push_back(f);
        return f_tail_evaluate(rt, set_up.preparation, f);
      },
      kRate, kFSearchPassLocation);
  return values;
}

// The series of every evaluation, with `before_term(rt, sum)` before each term.
template <class BeforeTerm>
void series_of_the_search(benchmark::State& state, BeforeTerm before_term) {
  const std::vector<double> values = evaluated_values();
  test_support::QuietPlatform platform;
  Runtime rt(platform);
  // Every evaluation has F >= 1: a = top_df / 2, b = bottom_df / 2.
  const double a = kTopDf / 2;
  const double b = kBottomDf / 2;
  const double s = a + b;
  for (auto _ : state) {
    for (const double f : values) {
      const double x = b / (a * f + b);
      benchmark::DoNotOptimize(f_series_sum(s, b, x, [&rt, &before_term](double sum) {
        before_term(rt, sum);
      }));
    }
  }
}

void BM_ArithmeticWithBreakChecks(benchmark::State& state) {
  series_of_the_search(state, [](Runtime& rt, double) { begin_step(rt, kFSeriesTermLocation); });
}

void BM_ArithmeticWithTexts(benchmark::State& state) {
  series_of_the_search(state, [](Runtime& rt, double sum) {
    begin_step(rt, kFSeriesTermLocation);
    const NumberText text = plain_number_text(sum);
    benchmark::DoNotOptimize(text);
  });
}

// On a shared machine other work only ever adds time, so the fastest
// repetition is the truest figure of each.
double fastest(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

BENCHMARK(BM_WholeSearch)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);
BENCHMARK(BM_ArithmeticWithBreakChecks)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);
BENCHMARK(BM_ArithmeticWithTexts)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);

}  // namespace
}  // namespace bonferroni::bench
BENCHMARK_MAIN();
