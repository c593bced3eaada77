// One physics step of the pinwheel turning at its limit, with a flick's torque to apply:
// the spinner's own step (torque, speed bound, direction memory) and the engine's step.
#include <benchmark/benchmark.h>
#include "platform/build_tree.h"

#include <string>

#include "minigames/rotate_spinner.h"
#include "platform/components.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/runtime.h"
#include "platform/scene_catalogue.h"

namespace pawlour {
namespace {

void BM_SpinnerStep(benchmark::State& state) {
    Runtime rt;
    std::string error;
    if (!SetUpScenes(rt, PAWLOUR_DATA_DIR, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    LogCapture quiet;
    rt.SceneList().Load("GamePlay");
    rt.Frame(Runtime::kFrameTime);
    RotateSpinner* spinner = RotateSpinner::Instance();
    if (!spinner) {
        state.SkipWithError("GamePlay has no spinner");
        return;
    }
    spinner->spinnerBody->angularVelocity = spinner->velocityLimit;
    for (auto _ : state) {
        spinner->swing = true;
        spinner->rotationPower = 1000.f;
        spinner->rotationDirection = 1;
        spinner->FixedUpdate();
        rt.PhysicsWorld().Step(Clock::fixedDeltaTime);
        benchmark::DoNotOptimize(spinner->spinnerBody->angularVelocity);
    }
}
BENCHMARK(BM_SpinnerStep);

}  // namespace
}  // namespace pawlour
