// The command line's exact tables: 30 df by 20 comparisons for each of t, F
// (df2 by comparisons, df1 = 5), r and chi-squared, the whole command run in
// process (parsing, the quantiles, the text form). The four together should
// take well under 50 ms.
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

}  // namespace
}  // namespace bonferroni::bench

BENCHMARK_MAIN();
