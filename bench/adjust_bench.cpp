// Adjusting 10^5, 10^6 and 10^7 p-values by each method, as one answer
// costs: the method's pass, after ranking them for every method but
// Bonferroni and Šidák; the ranking alone for the share that the other
// methods of one answer pay once. The p-values are a genome-wide study's mix:
// most spread evenly over [0, 1], a tenth far in the tail, ties among them.
// Then Storey's q-values and the two-stage procedure, and a stream of 10^8
// p-values adjusted at the threshold 1e-6 in bounded memory, with the
// process's peak resident memory: threshold/100000000.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "adjust/adjust.hpp"
#include "adjust/q_values.hpp"
#include "adjust/threshold.hpp"

namespace bonferroni::bench {
namespace {

const std::vector<double>& p_values(std::size_t count) {
  static std::vector<double> p;
  if (p.size() != count) {
    std::mt19937_64 random(13);
    std::uniform_real_distribution<double> unit(0, 1);
    p.resize(count);
    for (double& value : p) {
      const double u = unit(random);
      value = u < 0.1   ? std::pow(10.0, -30 * unit(random))
              : u < 0.2 ? std::round(unit(random) * 1000) / 1000
                        : unit(random);
    }
  }
  return p;
}

void BM_Rank(benchmark::State& state) {
  const std::vector<double>& p = p_values(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    adjust::RankedPValues ranked(p);
    benchmark::DoNotOptimize(ranked.ranked().data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Adjust(benchmark::State& state, adjust::Method method) {
  const std::vector<double>& p = p_values(static_cast<std::size_t>(state.range(0)));
  std::vector<double> adjusted(p.size());
  for (auto _ : state) {
    adjust::RankedPValues(p).adjust(method, adjusted);
    benchmark::DoNotOptimize(adjusted.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Storey's q-values with pi0 by the smoother or the bootstrap, and the
// two-stage procedure at 0.05: the estimate and BH on one ranking.
void BM_QValues(benchmark::State& state, adjust::Pi0Method pi0) {
  const std::vector<double>& p = p_values(static_cast<std::size_t>(state.range(0)));
  std::vector<double> adjusted(p.size());
  for (auto _ : state) {
    const adjust::RankedPValues ranking(p);
    adjust::q_values(ranking, adjust::estimate_pi0(ranking, {pi0}).pi0, adjusted);
    benchmark::DoNotOptimize(adjusted.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_TwoStage(benchmark::State& state) {
  const std::vector<double>& p = p_values(static_cast<std::size_t>(state.range(0)));
  std::vector<double> adjusted(p.size());
  for (auto _ : state) {
    adjust::two_stage_adjusted(adjust::RankedPValues(p), 0.05, adjusted);
    benchmark::DoNotOptimize(adjusted.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Uniform p-values as a stream, made on the fly (splitmix64): nothing held
// but the ones at or below the threshold.
void BM_Threshold(benchmark::State& state) {
  const auto count = static_cast<std::uint64_t>(state.range(0));
  std::size_t kept = 0;
  for (auto _ : state) {
    adjust::ThresholdAdjustment stream(1e-6);
    std::uint64_t seed = 23;
    for (std::uint64_t row = 0; row < count; ++row) {
      std::uint64_t z = (seed += 0x9e3779b97f4a7c15);
      z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
      z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
      stream.add(static_cast<double>((z ^ (z >> 31)) >> 11) * 0x1p-53, row);
    }
    const auto answers = stream.answers(adjust::Method::kBenjaminiHochberg);
    kept = answers.size();
    benchmark::DoNotOptimize(answers.data());
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["kept"] = static_cast<double>(kept);
  state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (const std::int64_t count : {100'000, 1'000'000, 10'000'000}) b->Arg(count);
  b->Unit(benchmark::kMillisecond);
}

}  // namespace
}  // namespace bonferroni::bench

// One benchmark per method, named for it: adjust/hommel/1000000.
int main(int argc, char** argv) {
  using namespace bonferroni;
  benchmark::RegisterBenchmark("rank", bench::BM_Rank)->Apply(bench::Sizes);
  benchmark::RegisterBenchmark("adjust/qvalue-smoother", bench::BM_QValues, adjust::Pi0Method::kSmoother)
      ->Apply(bench::Sizes);
  benchmark::RegisterBenchmark("adjust/qvalue-bootstrap", bench::BM_QValues, adjust::Pi0Method::kBootstrap)
      ->Apply(bench::Sizes);
  benchmark::RegisterBenchmark("adjust/bky", bench::BM_TwoStage)->Apply(bench::Sizes);
  benchmark::RegisterBenchmark("threshold", bench::BM_Threshold)->Arg(100'000'000)->Unit(benchmark::kMillisecond);
  for (const adjust::MethodInfo& method : adjust::methods()) {
    const std::string name = "adjust/" + std::string(method.name);
    benchmark::RegisterBenchmark(name.c_str(), bench::BM_Adjust, method.method)->Apply(bench::Sizes);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
