// Frame cost with drawing: the bath demo played through, each frame run and then drawn by
// the software renderer at 1280×720 as a window without a graphics card draws it (only a
// frame whose picture changed, over the kept picture of what stands still), and drawn whole
// every frame as a headless screenshot run would. Reports the median, 95th percentile and
// worst frame.
#include <benchmark/benchmark.h>
#include "platform/build_tree.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/replay.h"
#include "app/painter.h"
#include "app/screenshot.h"
#include "platform/runtime.h"
#include "platform/scene_catalogue.h"

namespace pawlour {
namespace {

constexpr const char* kScene = "1bathing";  // the scene whose demo is played
constexpr double kSeconds = 78.0;           // the demo's length, with the end shown a while

void PlayBathDrawing(benchmark::State& state, bool onlyChanges) {
    for (auto _ : state) {
        Runtime rt;
        std::string error;
        if (!SetUpScenes(rt, PAWLOUR_DATA_DIR, error) || !rt.SceneList().Load(kScene)) {
            state.SkipWithError(("no bath scene: " + error).c_str());
            return;
        }
        auto events = LoadReplay(std::string(PAWLOUR_DATA_DIR) + "/demo/" + kScene + ".replay", error);
        if (!events) {
            state.SkipWithError(error.c_str());
            return;
        }
        ReplayFeed feed(std::move(*events));
        OffscreenCanvas canvas;
        std::vector<double> ms;
        while (rt.Time().realtime < kSeconds) {
            const auto start = std::chrono::steady_clock::now();
            for (const TimedEvent& e : feed.TakeDue(rt.Time().realtime + Runtime::kFrameTime))
                rt.InputQueue().Push(e.event);
            rt.Frame(Runtime::kFrameTime);
            if (onlyChanges) canvas.DrawIfChanged(rt);
            else canvas.Draw(rt);
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        // The first frame rasterizes every picture; it is start-up, measured by bench/startup.sh.
        const double first = ms.front();
        ms.erase(ms.begin());
        std::sort(ms.begin(), ms.end());
        state.counters["frames"] = static_cast<double>(ms.size() + 1);
        state.counters["first_ms"] = first;
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["p95_ms"] = ms[ms.size() * 95 / 100];
        state.counters["worst_ms"] = ms.back();
        state.counters["over_still"] = canvas.GetPainter().FramesOverStillPart();
    }
}
void BM_BathFrameWithDrawing(benchmark::State& state) { PlayBathDrawing(state, true); }
void BM_BathFrameWholeDrawing(benchmark::State& state) { PlayBathDrawing(state, false); }
BENCHMARK(BM_BathFrameWithDrawing)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BathFrameWholeDrawing)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pawlour
