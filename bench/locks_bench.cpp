// The lashes' unlock by a watched video played headless, without drawing: the padlock, the
// popup, the simulated video with the game held still under it, the reward. How many
// seconds of the game's clock the runtime plays per second of CPU.
#include <benchmark/benchmark.h>
#include "platform/build_tree.h"

#include <memory>
#include <string>

#include "app/replay.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene_catalogue.h"
#include "platform/services.h"
#include "platform/settings.h"

namespace pawlour {
namespace {

void BM_UnlockByVideoDemo(benchmark::State& state) {
    std::string error;
    auto events = LoadReplay(std::string(PAWLOUR_DATA_DIR) + "/demo/unlock-by-video.replay", error);
    if (!events) {
        state.SkipWithError(error.c_str());
        return;
    }
    LogCapture quiet;
    double played = 0.0;
    for (auto _ : state) {
        Runtime rt;
        ServiceSettings settings;
        settings.networkReachable = true;
        rt.UseServices(std::make_unique<OutsideServices>(settings));
        if (!SetUpScenes(rt, PAWLOUR_DATA_DIR, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        ReplayFeed feed(*events);
        rt.SceneList().Load("3makeup");
        while (!feed.Done() || rt.Time().realtime < feed.EndTime() + 1.0) {
            for (const TimedEvent& e : feed.TakeDue(rt.Time().realtime + Runtime::kFrameTime))
                rt.InputQueue().Push(e.event);
            rt.Frame(Runtime::kFrameTime);
        }
        if (rt.Settings().GetInt("LockLashes4") != 1) {
            state.SkipWithError("the lashes did not open");
            return;
        }
        played += rt.Time().realtime;
        quiet.Clear();
    }
    state.counters["realtime_x"] = benchmark::Counter(played, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_UnlockByVideoDemo)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
}  // namespace pawlour
