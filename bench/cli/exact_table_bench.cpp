// The command line's exact tables, the whole command run in process (parsing,
// the quantiles, the form): 30 df by 20 comparisons for each of t, F (df2 by
// comparisons, df1 = 5), r and chi-squared as text, the four together well
// under 50 ms; and the cost of one cell of each in a 10,000-cell CSV table on
// one thread and on every core.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.hpp"

namespace bonferroni::bench {
namespace {

const std::vector<std::vector<std::string>> kTables{
    {"t", "--df", "1-30", "--comparisons", "1-20"},
    {"f", "--df1", "5", "--df2", "1-30", "--comparisons", "1-20"},
    {"r", "--df", "1-30", "--comparisons", "1-20"},
    {"chi2", "--df", "1-30", "--comparisons", "1-20"},
};

void run_table(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  benchmark::DoNotOptimize(cli::run_command_line(args, {out, err, false}));
  benchmark::DoNotOptimize(out.str().size());
}

void BM_ExactTable(benchmark::State& state) {
  const auto& args = kTables[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(args.front());
  for (auto _ : state) run_table(args);
}
BENCHMARK(BM_ExactTable)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_ExactTablesAll(benchmark::State& state) {
  for (auto _ : state) {
    for (const auto& args : kTables) run_table(args);
  }
}
BENCHMARK(BM_ExactTablesAll)->Unit(benchmark::kMillisecond);

// 10,000 cells each, the shapes of the 100,000-cell tables bench/cli_run
// times against R.
const std::vector<std::vector<std::string>> kCellTables{
    {"t", "--df", "1-100", "-m", "1-100", "-f", "csv"},
    {"f", "--df1", "1-50", "--df2", "1-200", "-f", "csv"},
    {"r", "--df", "1-100", "-m", "1-100", "-f", "csv"},
    {"chi2", "--df", "1-100", "-m", "1-100", "-f", "csv"},
};
constexpr double kCellsPerTable = 10000;

// range(0): the statistic; range(1): 1 for one thread, 0 for every core.
void BM_CellCost(benchmark::State& state) {
  std::vector<std::string> args = kCellTables[static_cast<std::size_t>(state.range(0))];
  const bool one_thread = state.range(1) == 1;
  if (one_thread) args.insert(args.end(), {"--threads", "1"});
  state.SetLabel(args.front() + (one_thread ? ", one thread" : ", every core"));
  for (auto _ : state) run_table(args);
  state.counters["per_cell"] =
      benchmark::Counter(kCellsPerTable, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CellCost)->ArgsProduct({{0, 1, 2, 3}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace bonferroni::bench

BENCHMARK_MAIN();
