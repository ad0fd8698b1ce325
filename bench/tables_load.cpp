// Time to read, parse and check all five shipped data tables (the start-up cost of the tables).
#include <benchmark/benchmark.h>

#include "game/controller/GameTables.h"

namespace {

void BM_LoadAndValidateAllTables(benchmark::State& state) {
  const auto folder = rw::GameTables::DefaultFolder();
  for (auto _ : state) {
    auto tables = rw::GameTables::LoadFromFolder(folder);
    benchmark::DoNotOptimize(tables);
  }
}
BENCHMARK(BM_LoadAndValidateAllTables)->Unit(benchmark::kMillisecond);

void BM_ComboLookup(benchmark::State& state) {
  const auto tables = rw::GameTables::LoadFromFolder(rw::GameTables::DefaultFolder());
  int combo = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(tables.ToScore(combo));
    combo = (combo + 7) % 64;
  }
}
BENCHMARK(BM_ComboLookup);

}  // namespace

BENCHMARK_MAIN();
