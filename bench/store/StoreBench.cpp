// Cost of one committed int write and one int read through the saved-progress store, over
// 10,000 keys, reported as the median of repeated runs.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"

namespace {

// One benchmark iteration covers this many operations, so the loops stay long enough to time.
constexpr int Keys = 10000;

// Makes the temporary directory and builds the key strings up front, so that string building stays
// out of the timed loops. mkdtemp rewrites the X's of the pattern in place, which is why it gets a
// writable string.
struct BenchFile {
  BenchFile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qm-bench-store-XXXXXX").string();
    dir = mkdtemp(pattern.data());
    for (int i = 0; i < Keys; ++i) keys.push_back("Stats_" + std::to_string(i) + "_Block");
  }
  ~BenchFile() { std::filesystem::remove_all(dir); }
  std::string Path() const { return (dir / "progress.db").string(); }
  std::filesystem::path dir;
  std::vector<std::string> keys;
};

// The static is made on first use and lives until exit, so both benchmarks and their repetitions
// share one database file and key list.
BenchFile& File() {
  static BenchFile file;
  return file;
}

void BM_SetInt(benchmark::State& state) {
  qm::KeyValueStore store(File().Path());
  for (auto _ : state) {
    for (int i = 0; i < Keys; ++i) benchmark::DoNotOptimize(store.SetInt(File().keys[i], i));
  }
  state.SetItemsProcessed(state.iterations() * Keys);
  // The rate is operations over elapsed time, and kInvert turns it into seconds per operation:
  // 10,000 writes in 0.5 s show as 0.00005.
  state.counters["s_per_op"] = benchmark::Counter(static_cast<double>(state.iterations() * Keys),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                   benchmark::Counter::OneK::kIs1000);
}

void BM_GetInt(benchmark::State& state) {
  qm::KeyValueStore store(File().Path());
  // Fills the keys outside the timed loop, so the reads find values even when this benchmark is
  // run alone.
  for (int i = 0; i < Keys; ++i) store.SetInt(File().keys[i], i);
  for (auto _ : state) {
    int64_t sum = 0;
    for (int i = 0; i < Keys; ++i) sum += store.GetInt(File().keys[i], 0);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * Keys);
  state.counters["s_per_op"] = benchmark::Counter(static_cast<double>(state.iterations() * Keys),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                   benchmark::Counter::OneK::kIs1000);
}

// A single iteration is already 10,000 writes, so the spread comes from five repetitions. Real
// time is used because time spent waiting on the disk would not show as CPU time.
BENCHMARK(BM_SetInt)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_GetInt)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
