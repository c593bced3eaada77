// The whole spa demo played headless, without drawing: how many game seconds the runtime
// simulates per second of CPU.
#include <benchmark/benchmark.h>

#include <string>

#include "app/replay.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene_catalogue.h"

namespace pawlour {
namespace {

void BM_SpaDemo(benchmark::State& state) {
    std::string error;
    auto events = LoadReplay(std::string(PAWLOUR_DATA_DIR) + "/demo/2spa.replay", error);
    if (!events) {
        state.SkipWithError(error.c_str());
        return;
    }
    LogCapture quiet;  // the spa's log lines would swamp the report
    double simulated = 0.0;
    for (auto _ : state) {
        Runtime rt;
        if (!SetUpScenes(rt, PAWLOUR_DATA_DIR, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        ReplayFeed feed(*events);
        rt.SceneList().Load("2spa");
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
BENCHMARK(BM_SpaDemo)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
}  // namespace pawlour
