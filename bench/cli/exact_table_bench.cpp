// The command line's exact tables, the whole command run in process (parsing,
// the quantiles, the form): 30 df by 20 comparisons for each of t, F (df2 by
// comparisons, df1 = 5), r and chi-squared as text, the four together well
// under 50 ms; the cost of one cell of each in a 10,000-cell CSV table on
// one thread and on every core; and one cell on one thread by df band.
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

// One cell on one thread by band, 1,000 cells a table: the common df-100
// cells, and the large and small df whose tails take another route (Temme's
// expansion for chi-squared above 1e5 df, F's 113-bit tails, which with a
// df2 above 2000 and a small df1 settle only a midpoint; df below 1 for
// chi-squared and either of F's, F with an infinite df2, and F with a df1
// above 2000 beside a df2 up to 2000).
const std::vector<std::vector<std::string>> kBandTables{
    {"chi2", "--df", "100", "-m", "1-1000"},
    {"chi2", "--df", "1e10", "-m", "1-1000"},
    {"chi2", "--df", "0.5", "-m", "1-1000"},
    {"f", "--df1", "5", "--df2", "100", "-m", "1-1000"},
    {"f", "--df1", "5", "--df2", "1e5", "-m", "1-1000"},
    {"f", "--df1", "0.5", "--df2", "10", "-m", "1-1000"},
    {"f", "--df1", "1e9", "--df2", "1e9", "-m", "1-1000"},
    {"t", "--df", "100", "-m", "1-1000"},
    {"chi2", "--df", "0.01", "-m", "1-1000"},
    {"f", "--df1", "10", "--df2", "0.5", "-m", "1-1000"},
    {"f", "--df1", "0.5", "--df2", "inf", "-m", "1-1000"},
    {"f", "--df1", "1e4", "--df2", "10", "-m", "1-1000"},
    {"f", "--df1", "1e6", "--df2", "1000", "-m", "1-1000"},
};
constexpr double kCellsPerBandTable = 1000;

void BM_BandCellCost(benchmark::State& state) {
  std::vector<std::string> args = kBandTables[static_cast<std::size_t>(state.range(0))];
  std::string label;
  for (const auto& arg : args) label += (label.empty() ? "" : " ") + arg;
  args.insert(args.end(), {"-f", "csv", "--threads", "1"});
  state.SetLabel(label + ", one thread");
  for (auto _ : state) run_table(args);
  state.counters["per_cell"] = benchmark::Counter(
      kCellsPerBandTable, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BandCellCost)
    ->DenseRange(0, static_cast<int>(kBandTables.size()) - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace bonferroni::bench

BENCHMARK_MAIN();
