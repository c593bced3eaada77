// The menus as a child meets them: pressing play in the main menu until the choice of
// activities has started (its scene file read, built and greeting), and the whole main
// menu demo played headless without drawing.
#include <benchmark/benchmark.h>
#include "platform/build_tree.h"

#include <string>

#include "bench/demo_player.h"
#include "platform/components.h"
#include "platform/runtime.h"
#include "platform/scene_catalogue.h"
#include "platform/settings.h"

namespace pawlour {
namespace {

void BM_MenuToSelection(benchmark::State& state) {
    Runtime rt;
    std::string error;
    if (!SetUpScenes(rt, PAWLOUR_DATA_DIR, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    rt.Settings().SetInt("privacy", 1);
    for (auto _ : state) {
        state.PauseTiming();
        rt.SceneList().Load("MainMenu");
        rt.Frame(Runtime::kFrameTime);
        state.ResumeTiming();
        Find("play")->Get<SpriteButton>()->Press();
        rt.Frame(Runtime::kFrameTime);
        benchmark::DoNotOptimize(Find("BathBtn"));
    }
}
BENCHMARK(BM_MenuToSelection)->Unit(benchmark::kMillisecond);

void BM_MainMenuDemo(benchmark::State& state) { PlayDemo(state, "MainMenu", 0.0); }
BENCHMARK(BM_MainMenuDemo)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
}  // namespace pawlour
