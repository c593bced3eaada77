// Each activity's whole demo played headless, without drawing: how many game seconds the
// runtime simulates per second of CPU (counter realtime_x).
#include <benchmark/benchmark.h>

#include "bench/demo_player.h"

namespace pawlour {
namespace {

void BM_BathDemo(benchmark::State& state) { PlayDemo(state, "1bathing", 1.0); }
void BM_SpaDemo(benchmark::State& state) { PlayDemo(state, "2spa", 1.0); }
void BM_MakeupDemo(benchmark::State& state) { PlayDemo(state, "3makeup", 1.0); }
void BM_DressupDemo(benchmark::State& state) { PlayDemo(state, "4dressup", 1.0); }
BENCHMARK(BM_BathDemo)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_SpaDemo)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_MakeupDemo)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_DressupDemo)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
}  // namespace pawlour
