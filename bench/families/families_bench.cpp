// One Tukey quantile, one Tukey upper tail and one Dunnett critical value, each
// on one thread, over the cells bench/families_run also gives R and SciPy.
// The cells are the argument lists of the families' functions; the label
// names each one, and bench/families_run reads the cost per call off it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "families/dunnett.hpp"
#include "families/studentized_range.hpp"

namespace bonferroni::bench {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

struct TukeyCell {
  int groups;
  double df;
  double alpha;  // the quantile's rate
  double q;      // the tail's argument
};

// Shared with bench/families_run, which writes the same cells for R and SciPy.
const std::vector<TukeyCell> kTukeyCells{
    {3, 10, 0.05, 3.5}, {5, 20, 0.05, 4.5},  {10, 60, 0.05, 5},    {5, 60, 0.05, 12},
    {3, 1, 0.05, 30},   {20, 30, 1e-4, 9},   {100, 10, 0.5, 5.2},  {100, kInf, 1e-10, 11},
};

std::string label(const TukeyCell& cell) {
  const std::string df = std::isinf(cell.df) ? "inf" : std::to_string(static_cast<int>(cell.df));
  return "k=" + std::to_string(cell.groups) + " df=" + df;
}

void BM_TukeyQuantile(benchmark::State& state) {
  const TukeyCell& cell = kTukeyCells[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(label(cell) + " alpha=" + std::to_string(cell.alpha));
  for (auto _ : state) benchmark::DoNotOptimize(families::tukey_quantile(cell.alpha, cell.groups, cell.df));
}
BENCHMARK(BM_TukeyQuantile)->DenseRange(0, static_cast<int>(kTukeyCells.size()) - 1)->Unit(benchmark::kMicrosecond);

void BM_TukeyTail(benchmark::State& state) {
  const TukeyCell& cell = kTukeyCells[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(label(cell) + " q=" + std::to_string(cell.q));
  for (auto _ : state) benchmark::DoNotOptimize(families::tukey_upper_tail(cell.q, cell.groups, cell.df));
}
BENCHMARK(BM_TukeyTail)->DenseRange(0, static_cast<int>(kTukeyCells.size()) - 1)->Unit(benchmark::kMicrosecond);

// Dunnett's two-sided critical value at .05 with equal sizes.
void BM_DunnettQuantile(benchmark::State& state) {
  const int groups = static_cast<int>(state.range(0));
  const families::DunnettDesign design = families::equal_sizes(groups);
  state.SetLabel("k=" + std::to_string(groups) + " df=45");
  for (auto _ : state) benchmark::DoNotOptimize(families::dunnett_quantile(0.05, design, 45, 2));
}
BENCHMARK(BM_DunnettQuantile)->Arg(3)->Arg(5)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bonferroni::bench

BENCHMARK_MAIN();
