// A frame of the balloon pop without drawing: 200 balloons rising and swaying, three coins
// flying to the counter, the spawner at work.
#include <benchmark/benchmark.h>
#include "platform/build_tree.h"

#include <string>

#include "economy/score_handling.h"
#include "minigames/balloon.h"
#include "minigames/mini_game1.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene_catalogue.h"

namespace pawlour {
namespace {

void BM_BalloonFrame(benchmark::State& state) {
    LogCapture quiet;
    Runtime rt;
    std::string error;
    if (!SetUpScenes(rt, PAWLOUR_DATA_DIR, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    rt.Rng().Seed(7);
    rt.SceneList().Load("Shapes");
    rt.Frame(Runtime::kFrameTime);
    MiniGame1* spawner = rt.FindComponent<MiniGame1>();
    ScoreHandling* wallet = ScoreHandling::instance;
    if (!spawner || !wallet) {
        state.SkipWithError("Shapes has no spawner or no wallet");
        return;
    }
    // 200 balloons over the whole screen, of every template; they never leave, so the count
    // holds however long the benchmark runs.
    for (int i = 0; i < 200; ++i) {
        GameObject* kind = spawner->AllFruit[1 + i % (spawner->AllFruit.size() - 1)];
        GameObject& b = rt.Clone(*kind);
        b.SetPosition({-7.f + 14.f * static_cast<float>(i % 20) / 19.f, -5.f + static_cast<float>(i / 20), 0.f});
        b.Get<Balloon>()->topY = 1e9f;
    }
    rt.Frame(Runtime::kFrameTime);
    long long frame = 0;
    double coins = 0.0;
    for (auto _ : state) {
        // A pop every second keeps three coins in the air: each flies 1 s, 0.1 s apart.
        if (frame++ % 60 == 0) wallet->AddScore(1);
        rt.Frame(Runtime::kFrameTime);
        coins += Find("FlyingCoins")->ChildCount();
    }
    state.counters["objects"] = static_cast<double>(rt.Objects().size());
    state.counters["coins_in_air"] = coins / static_cast<double>(frame);
}
BENCHMARK(BM_BalloonFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pawlour
