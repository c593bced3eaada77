// Each activity's whole demo played headless, without drawing: how many game seconds the
// runtime simulates per second of CPU (counter realtime_x).
#include <benchmark/benchmark.h>

#include <string>

#include "app/replay.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene_catalogue.h"

namespace pawlour {
namespace {

// Plays data/demo/SCENE.replay in `scene` until a second after its last event.
void PlayDemo(benchmark::State& state, const std::string& scene) {
    std::string error;
    auto events = LoadReplay(std::string(PAWLOUR_DATA_DIR) + "/demo/" + scene + ".replay", error);
    if (!events) {
        state.SkipWithError(error.c_str());
        return;
    }
    LogCapture quiet;  // the scene's log lines would swamp the report
    double simulated = 0.0;
    for (auto _ : state) {
        Runtime rt;
        if (!SetUpScenes(rt, PAWLOUR_DATA_DIR, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        ReplayFeed feed(*events);
        rt.SceneList().Load(scene);
        while (!feed.Done() || rt.Time().time < feed.EndTime() + 1.0) {
            for (const TimedEvent& e : feed.TakeDue(rt.Time().realtime + Runtime::kFrameTime))
                rt.InputQueue().Push(e.event);
            rt.Frame(Runtime::kFrameTime);
        }
        simulated += rt.Time().time;
        quiet.Clear();
    }
    state.counters["realtime_x"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}

void BM_BathDemo(benchmark::State& state) { PlayDemo(state, "1bathing"); }
void BM_SpaDemo(benchmark::State& state) { PlayDemo(state, "2spa"); }
void BM_MakeupDemo(benchmark::State& state) { PlayDemo(state, "3makeup"); }
void BM_DressupDemo(benchmark::State& state) { PlayDemo(state, "4dressup"); }
BENCHMARK(BM_BathDemo)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_SpaDemo)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_MakeupDemo)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_DressupDemo)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
}  // namespace pawlour
