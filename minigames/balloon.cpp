#include "minigames/balloon.h"

#include <cmath>

#include "minigames/mini_game1.h"
#include "platform/components.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "common/selected_flaver.h"

namespace pawlour {

PAWLOUR_REGISTER(Balloon, c) {
    c.Field("riseSpeed", &Balloon::riseSpeed);
    c.Field("swayWidth", &Balloon::swayWidth);
    c.Field("swayRate", &Balloon::swayRate);
    c.Field("tilt", &Balloon::tilt);
    c.Field("topY", &Balloon::topY);
    c.Field("popColor", &Balloon::popColor);
    c.Field("Burst", &Balloon::Burst).Carrying<ParticleSystem>();
    c.Field("CoinStart", &Balloon::CoinStart);
}

namespace {
constexpr float kTwoPi = 6.2831853f;
constexpr float kBurstSeconds = 1.f;  // a burst's particles live shorter than this
}  // namespace

// The phase comes from the spawn point, not from the shared generator, so balloons do not
// change the draws of the spawner (a seed replays the same balloons whatever is popped).
void Balloon::Start() {
    baseX = Object().Position().x;
    phase = std::fmod(std::abs(baseX) * 2.7f, kTwoPi);
}

void Balloon::Update() {
    age += Runtime::Current().Time().deltaTime;
    const float swing = std::sin(kTwoPi * swayRate * age + phase);
    Vec3 p = Object().Position();
    p.x = baseX + swayWidth * swing;
    p.y += riseSpeed * Runtime::Current().Time().deltaTime;
    Object().SetPosition(p);
    Object().SetLocalEulerAngles({0.f, 0.f, -tilt * std::cos(kTwoPi * swayRate * age + phase)});
    if (p.y > topY) Runtime::Current().Remove(Object());
}

void Balloon::OnPointerDown() {
    Runtime& rt = Runtime::Current();
    const Vec3 here = Object().Position();
    if (CoinStart) CoinStart->SetPosition(here);
    if (Burst && !Burst->IsRemoved()) {
        GameObject& burst = rt.Clone(*Burst);
        burst.SetPosition(here);
        // Shards of the balloon's own colour that fade out as they fly.
        ParticleSystem& shards = burst.Need<ParticleSystem>();
        shards.startColor = popColor;
        shards.endColor = popColor;
        shards.endColor.a = 0.f;
        shards.Play();
        rt.Remove(burst, kBurstSeconds);
    }
    PlaySound("pop");
    Log::Info("popped::" + Object().Name());
    rt.Remove(Object());
}

PAWLOUR_REGISTER(BalloonSets, c) { c.Field("Sets", &BalloonSets::Sets).Carrying<MiniGame1>(); }

void BalloonSets::Start() {
    const int n = static_cast<int>(Sets.size());
    const int chosen = selection::SelectedFlaver >= 1 && selection::SelectedFlaver <= n ? selection::SelectedFlaver - 1 : 0;
    for (int i = 0; i < n; ++i)
        if (Sets[static_cast<size_t>(i)]) Sets[static_cast<size_t>(i)]->SetActive(i == chosen);
}

PAWLOUR_REGISTER(BalloonPopHome, c) { c.Op("OnClickHome", &BalloonPopHome::OnClickHome); }

// Only the activities' and the selection's home buttons ask for a video: a mini-game's
// goes home without one.
void BalloonPopHome::OnClickHome() { LoadScene("Selection"); }

}  // namespace pawlour
