// Frame cost of the runtime core and lookups by name.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "platform/runtime.h"

namespace pawlour {
namespace {

// Trivial every-frame work, like a decoration that counts its frames.
class Spinner : public Component {
    PAWLOUR_COMPONENT(Spinner)
public:
    int frames = 0;
    void Update() override { ++frames; }
    Sequence Blink() {
        for (;;) co_await Wait(0.5f);
    }
};

}  // namespace

PAWLOUR_REGISTER(Spinner, c) { (void)c; }

namespace {

// One frame of a scene with N objects, each with one component doing trivial every-frame
// work, and 100 sequences waiting on time.
void BM_Frame(benchmark::State& state) {
    Runtime rt;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto& s = rt.Create("obj" + std::to_string(i)).Add<Spinner>();
        if (i < 100) s.StartSequence(s.Blink());
    }
    rt.Frame(Runtime::kFrameTime);
    for (auto _ : state) rt.Frame(Runtime::kFrameTime);
    state.counters["sequences"] = rt.Sequences().Count();
}
BENCHMARK(BM_Frame)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One lookup by name among N objects.
void BM_FindByName(benchmark::State& state) {
    Runtime rt;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) rt.Create("obj" + std::to_string(i));
    const std::string name = "obj" + std::to_string(n / 2);
    for (auto _ : state) benchmark::DoNotOptimize(rt.Find(name));
}
BENCHMARK(BM_FindByName)->Arg(1000);

// Unloading a scene of N objects, each with one component that has every-frame work: the
// switch to an empty scene, which removes them all (their hooks run, their memory is freed).
void BM_UnloadScene(benchmark::State& state) {
    Runtime rt;
    const int n = static_cast<int>(state.range(0));
    rt.SceneList().SetBuild({"big", "empty"});
    rt.SceneList().SetBuilder([n](Runtime& r, const std::string& name) -> std::optional<std::string> {
        if (name == "big")
            for (int i = 0; i < n; ++i) r.Create("obj" + std::to_string(i)).Add<Spinner>();
        return std::nullopt;
    });
    for (auto _ : state) {
        state.PauseTiming();
        rt.SceneList().Load("big");
        rt.Frame(Runtime::kFrameTime);
        rt.SceneList().Load("empty");
        state.ResumeTiming();
        rt.Frame(Runtime::kFrameTime);
    }
}
BENCHMARK(BM_UnloadScene)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pawlour
