// Tween cost per frame: many objects bobbing at once.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/runtime.h"
#include "platform/tween.h"

namespace pawlour {
namespace {

// One frame of tweens (1/60 s) for N objects, each with a ping-pong world-position move of
// 0.5 s legs on easeOutSine, writing every object's transform. Reports the time per tween
// and the bytes the engine holds per running tween.
void BM_PingPongMove(benchmark::State& state) {
    Runtime rt;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        GameObject& o = rt.Create("bob" + std::to_string(i));
        const Vec3 p{static_cast<float>(i % 100) * 0.1f, static_cast<float>(i / 100) * 0.1f, 0.f};
        o.SetPosition(p);
        Tween::MoveTo(o, At(p + Vec3(0.f, 0.2f, 0.f),
                            {.time = 0.5f, .ease = Ease::easeOutSine, .loop = LoopType::pingPong}));
    }
    TweenEngine& tweens = rt.Tweens();
    for (auto _ : state) tweens.Advance(Runtime::kFrameTime);
    state.counters["time_per_tween"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
    state.counters["bytes_per_tween"] = static_cast<double>(tweens.BytesHeld()) / tweens.CurveCount();
}
BENCHMARK(BM_PingPongMove)->Arg(10000)->Arg(100000);

}  // namespace
}  // namespace pawlour
