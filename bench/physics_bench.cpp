// Cost of one physics step with many trigger zones and a crowd of moving tools.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/components.h"
#include "platform/physics.h"
#include "platform/runtime.h"

namespace pawlour {
namespace {

// Counts the contacts it hears of, like a zone that counts rubs.
class RubCounter : public Component {
    PAWLOUR_COMPONENT(RubCounter)
public:
    int enters = 0;
    int stays = 0;
    void OnTriggerEnter(BoxCollider&) override { ++enters; }
    void OnTriggerStay(BoxCollider&) override { ++stays; }
};

}  // namespace

PAWLOUR_REGISTER(RubCounter, c) { (void)c; }

namespace {

// One fixed step with N colliders on a grid, of which a tenth move every step, sliding
// across the still ones so that contacts begin, go on and end. The still zones stand apart,
// as the zones of a scene do, and each moving tool touches two to four of them.
void BM_TriggerStep(benchmark::State& state) {
    constexpr float kSpacing = 1.2f;
    Runtime rt;
    const int n = static_cast<int>(state.range(0));
    const int moving = n / 10;
    const int columns = 50;
    std::vector<GameObject*> movers;
    for (int i = 0; i < n; ++i) {
        GameObject& o = rt.Create("c" + std::to_string(i));
        auto& box = o.Add<BoxCollider>();
        box.size = {0.8f, 0.8f, 1.f};
        o.Add<RubCounter>();
        if (i < moving) {
            movers.push_back(&o);
        } else {
            const int k = i - moving;
            o.SetLocalPosition({kSpacing * static_cast<float>(k % columns), kSpacing * static_cast<float>(k / columns), 0.f});
        }
    }
    Physics& physics = rt.PhysicsWorld();
    float t = 0.f;
    auto moveAll = [&] {
        t += Clock::fixedDeltaTime;
        for (size_t m = 0; m < movers.size(); ++m) {
            const float row = static_cast<float>(m % 36);
            const float x = 2.f + static_cast<float>(m / 36) * 8.f + 3.f * std::sin(t * 2.f + static_cast<float>(m));
            movers[m]->SetLocalPosition({kSpacing * x, kSpacing * (row + 0.5f), 0.f});
        }
    };
    moveAll();
    physics.Step(Clock::fixedDeltaTime);
    long long contacts = 0;
    for (auto _ : state) {
        moveAll();
        physics.Step(Clock::fixedDeltaTime);
        contacts += physics.ContactCount();
    }
    state.counters["contacts"] = benchmark::Counter(static_cast<double>(contacts) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TriggerStep)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pawlour
