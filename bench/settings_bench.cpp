// The settings store on a file in a folder of the system's temporary place: one coin saved
// (the transaction a popped balloon costs; the game's frame waits for it), and the store
// opened on a file that holds a played game's values (its checks are part of every start).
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

void BM_OpenSettings(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("pawlour-bench-open-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string file = (dir / "settings.db").string();
    {
        auto store = SettingsStore::OpenFile(file);
        store->SetInt("TotalScore", 250);
        for (const char* lock : {"LockLashes4", "LockHearts", "privacy", "rateus"}) store->SetInt(lock, 1);
    }
    for (auto _ : state) benchmark::DoNotOptimize(SettingsStore::OpenFile(file));
    fs::remove_all(dir);
}

BENCHMARK(BM_OpenSettings)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace pawlour
