// One coin saved: the transaction a popped balloon costs, through the real store on a file in
// a folder of the system's temporary place (the game's frame waits for it).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/settings.h"

namespace pawlour {
namespace {

void BM_AddScore(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("pawlour-bench-settings-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        auto store = SettingsStore::OpenFile((dir / "settings.db").string());
        for (auto _ : state) benchmark::DoNotOptimize(store->AddInt("TotalScore", 1));
    }
    fs::remove_all(dir);
}

BENCHMARK(BM_AddScore)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace pawlour
