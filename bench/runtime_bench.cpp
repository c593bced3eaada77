// Frame cost of the runtime core and lookups by name.
#include <benchmark/benchmark.h>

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

}  // namespace
}  // namespace pawlour
