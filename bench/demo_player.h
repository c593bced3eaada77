// Playing a demo replay headless, without drawing, as the demo benchmarks time it.
#pragma once

#include <benchmark/benchmark.h>
#include "platform/build_tree.h"

#include <string>

#include "app/replay.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene_catalogue.h"

namespace pawlour {

/// Plays data/demo/SCENE.replay in `scene`, in a fresh runtime each iteration, until
/// `tailSeconds` after its last event; counter realtime_x is how many game seconds the
/// runtime simulates per second of CPU.
inline void PlayDemo(benchmark::State& state, const std::string& scene, double tailSeconds) {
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
        while (!feed.Done() || rt.Time().time < feed.EndTime() + tailSeconds) {
            for (const TimedEvent& e : feed.TakeDue(rt.Time().realtime + Runtime::kFrameTime))
                rt.InputQueue().Push(e.event);
            rt.Frame(Runtime::kFrameTime);
        }
        simulated += rt.Time().time;
        quiet.Clear();
    }
    state.counters["realtime_x"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}

}  // namespace pawlour
