#include "minigames/mini_game1.h"

#include <string>

#include "economy/score_handling.h"
#include "platform/components.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace pawlour {

PAWLOUR_REGISTER(MiniGame1, c) {
    // Element 0 is never spawned, so a scene needs two templates; a balloon's button
    // number picks its template.
    c.Field("AllFruit", &MiniGame1::AllFruit).AtLeast(2).IndexedBy("OnClickBaloon");
    c.Op("MiniGame", &MiniGame1::MiniGame);
    c.Op("OnClickBaloon", &MiniGame1::OnClickBaloon);
    RegisterCompletionOps(c);
}

// The band is centred on the spawner's position, not on the collider's centre, and is
// taken once: moving the spawner later shifts the height of new balloons, not their x range.
void MiniGame1::Awake() {
    coll = &Object().Need<BoxCollider>();
    const Vec3 p = Object().Position();
    const BoxCollider::Bounds b = coll->WorldBounds();
    const float w = b.max.x - b.min.x;
    x1 = p.x - w * 0.5f;
    x2 = p.x + w * 0.5f;
}

void MiniGame1::Start() { StartSequence(MiniGame(1.f), "MiniGame"); }

Sequence MiniGame1::MiniGame(float tym) {
    // Real time: the balloons keep coming while the game's time scale is 0.
    co_await WaitRealtime(tym);
    const Vec3 p0 = Object().Position();
    const float x = RandomRange(x1, x2);
    const int n = static_cast<int>(AllFruit.size());
    // Element 0 is never drawn, so with fewer than two templates there is nothing to spawn.
    if (n < 2) {
        Log::Warning("MiniGame1: AllFruit needs two or more balloon templates; no balloons come");
        co_return;
    }
    const int k = RandomRange(1, n);
    GameObject* balloon = AllFruit[static_cast<size_t>(k)];
    if (balloon && !balloon->IsRemoved()) {
        GameObject& clone = Runtime::Current().Clone(*balloon);
        clone.SetPosition({x, p0.y, p0.z});
        clone.SetEulerAngles({0.f, 0.f, 0.f});
    } else {
        // This one is skipped; the chain goes on and the next draw may meet a template.
        Log::Warning("MiniGame1: balloon template " + std::to_string(k) + " is gone; nothing spawned");
    }
    const float r = RandomRange(1.f, 2.f);
    StartSequence(MiniGame(r), "MiniGame");
}

bool MiniGame1::IsTemplate(int no) const { return no >= 0 && no < static_cast<int>(AllFruit.size()); }

// The popped balloon is a clone and takes itself away; the template in AllFruit stays, or
// its colour would never come again. A number that names no template is no balloon of this
// game and earns nothing.
void MiniGame1::OnClickBaloon(int no) {
    if (!IsTemplate(no)) {
        Log::Warning("MiniGame1: no balloon template " + std::to_string(no) + "; no coin");
        return;
    }
    if (!ScoreHandling::instance) {
        Log::Warning("MiniGame1: this scene has no coin wallet; the balloon earns nothing");
        return;
    }
    ScoreHandling::instance->AddScore(1);
}

}  // namespace pawlour
