/*
 * Runs effects that depend on time: blinking, a scrolling background, loading dots, shakes, a fan
 * and repeated jumps. Most are paced by sequences or delayed calls that name a registered
 * operation, so those strings must match the names given to c.Op. The blink and the dots keep
 * going by starting their own sequence again at the end of each round. The scroll instead works
 * out its place from the game clock every frame, and puts the material back when it is disabled.
 */
#include "effects/timed_effects.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/assets.h"
#include "platform/components.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/tween.h"

namespace pawlour {

// ---- BlinkEffect ---------------------------------------------------------------------------

PAWLOUR_REGISTER(BlinkEffect, c) { c.Op("blinkEffect", &BlinkEffect::blinkEffect); }

void BlinkEffect::Start() { StartSequence("blinkEffect"); }

// Each half draws its own length of 0.8 to 1.0 s, so a full blink takes 1.6 to 2.0 s and several
// blinking objects drift out of step.
Sequence BlinkEffect::blinkEffect() {
    SpriteDisplay& sprite = Object().Need<SpriteDisplay>();
    sprite.color = White(0.f);
    time = RandomRange(0.8f, 1.0f);
    co_await Wait(time);
    sprite.color = White(1.f);
    time = RandomRange(0.8f, 1.0f);
    co_await Wait(time);
    StartSequence("blinkEffect");
}

// ---- bgScrollling --------------------------------------------------------------------------

namespace {
// The shortest decimal text that reads back as the same float ("0.5", "0.016666668").
std::string Decimal(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    // to_chars writes no terminating zero, so the string is cut at the returned end. The shortest
    // form of a float fits easily in 32 characters.
    return std::string(text, result.ptr);
}
}  // namespace

PAWLOUR_REGISTER(bgScrollling, c) { c.Field("speed", &bgScrollling::speed); }

// Gives the material itself, not a copy, so an offset written through it shows on everything drawn
// with that material. The result is null without a sprite or a material, and callers must test for
// it.
Material* bgScrollling::SharedMaterial() const {
    SpriteDisplay* sprite = Object().Get<SpriteDisplay>();
    return sprite ? sprite->material : nullptr;
}

void bgScrollling::Start() {
    if (Material* m = SharedMaterial()) {
        // Kept before the first Update overwrites it, so that OnDisable can restore it.
        savedOffset = m->mainTexOffset;
        saved = true;
    }
    for (const char* name : {"collision", "partical1"}) {
        ParticleSystem& particles = FindOrStandIn(name).Need<ParticleSystem>();
        particles.sortingOrder = 50;
        particles.Play();
    }
}

void bgScrollling::Update() {
    // The product is kept in double until the whole part is gone, since a float would lose the
    // fraction's fine steps as game time grows. At 7.3 s, speed 0.5 gives 3.65 and so 0.65; speed
    // -0.5 gives -3.65, whose floor is -4, and so 0.35.
    const double scrolled = GameTime() * static_cast<double>(speed);
    const float u = static_cast<float>(scrolled - std::floor(scrolled));  // into [0, 1), also below 0
    Log::Info("X1 :" + Decimal(u));
    if (Material* m = SharedMaterial()) m->mainTexOffset = {u, 0.f};
}

void bgScrollling::OnDisable() {
    // Before its start there is nothing saved to put back.
    if (!saved) return;
    if (Material* m = SharedMaterial()) m->mainTexOffset = savedOffset;
}

// ---- LoadingEffect -------------------------------------------------------------------------

PAWLOUR_REGISTER(LoadingEffect, c) {
    c.Field("Obj", &LoadingEffect::Obj).AtLeast(3);  // the three dots
    c.Op("Effect", &LoadingEffect::Effect);
    c.Op("Reset", &LoadingEffect::Reset);
    RegisterCompletionOps(c);
}

void LoadingEffect::Start() { StartSequence("Effect"); }

void LoadingEffect::ShowDot(size_t index, bool shown) {
    // A list shorter than three dots shows the ones it has.
    if (index < Obj.size() && Obj[index]) Obj[index]->SetActive(shown);
}

// The waits add up: the dots appear at 0, 0.2 and 0.6 s, and all go dark at 1.2 s.
Sequence LoadingEffect::Effect() {
    ShowDot(0, true);
    co_await Wait(0.2f);
    ShowDot(1, true);
    co_await Wait(0.4f);
    ShowDot(2, true);
    co_await Wait(0.6f);
    Reset();
}

// This closes the loop: Reset starts the next Effect, which ends by calling Reset again.
void LoadingEffect::Reset() {
    ShowDot(0, false);
    ShowDot(1, false);
    ShowDot(2, false);
    StartSequence("Effect");
}

// ---- Shake ---------------------------------------------------------------------------------

PAWLOUR_REGISTER(Shake, c) {
    c.Field("tym", &Shake::tym);
    c.Op("Effect", &Shake::Effect);
    RegisterCompletionOps(c);
}

void Shake::Start() { Invoke("Effect", tym); }

void Shake::Effect() {
    Tween::PunchRotation(Object(), {0.f, 0.f, 20.f}, 1.f, 5, 0.7f);
    // Read in local space to match the local jump below, so the object lands on its own x and y,
    // with z set to 0.
    const Vec3 local = Object().LocalPosition();
    Tween::Jump(Object(), {local.x, local.y, 0.f}, 0.2f, 2, 0.7f, /*local=*/true);
}

// ---- FanEffect -----------------------------------------------------------------------------

PAWLOUR_REGISTER(FanEffect, c) {
    c.Field("ObjFan", &FanEffect::ObjFan).Carrying<SpriteButton>();
    c.Op("FanAnim", &FanEffect::FanAnim);
    c.Op("FanPaused", &FanEffect::FanPaused);
    RegisterCompletionOps(c);
}

void FanEffect::FanAnim() {
    // The button stays off until FanPaused, so it cannot start a second spin during the 3 s of
    // this one.
    if (ObjFan) ObjFan->Need<SpriteButton>().SetEnabled(false);
    Tween::RotateTo(FindOrStandIn("par"), {.z = -160.f, .time = 0.2f, .ease = Ease::linear,
                                           .loop = LoopType::loop, .onComplete = ""});
    Invoke("FanPaused", 3.f);
}

void FanEffect::FanPaused() {
    if (ObjFan) ObjFan->Need<SpriteButton>().SetEnabled(true);
    GameObject& fan = FindOrStandIn("par");
    // The tween loops without end, so it is stopped before the angles are set; still running, it
    // would turn the fan away from 0 again.
    Tween::Stop(fan);
    fan.SetEulerAngles({0.f, 0.f, 0.f});
}

// ---- RotateEffect --------------------------------------------------------------------------

PAWLOUR_REGISTER(RotateEffect, c) {
    c.Field("ObjRotate", &RotateEffect::ObjRotate);
    c.Op("RotatingEffect", &RotateEffect::RotatingEffect);
    RegisterCompletionOps(c);
}

void RotateEffect::RotatingEffect() {
    if (ObjRotate) Tween::PunchRotation(*ObjRotate, {0.f, 0.f, 10.f}, 1.f, 3, 0.7f);
    // The sound plays even when no object is set to rotate.
    PlaySound("skratch");
}

// ---- JumpEffect, TreeEffect, NewClass ------------------------------------------------------

PAWLOUR_REGISTER(JumpEffect, c) {
    c.Op("JumpingEffect", &JumpEffect::JumpingEffect);
    c.Op("ScrollHandle", &JumpEffect::ScrollHandle);
    RegisterCompletionOps(c);
}

void JumpEffect::Start() {
    const Vec3 p = Object().Position();
    Tween::MoveTo(Object(), At({p.x, p.y + 0.2f, 0.f},
                               {.time = 0.5f, .ease = Ease::easeOutSine, .loop = LoopType::pingPong}));
}

PAWLOUR_REGISTER(TreeEffect, c) {
    c.Field("ObjTree", &TreeEffect::ObjTree).Optional();  // no operation reads it
    c.Op("TreeObjEfect", &TreeEffect::TreeObjEfect);
    RegisterCompletionOps(c);
}

PAWLOUR_REGISTER(NewClass, c) { RegisterCompletionOps(c); }

// ---- loopJumping ---------------------------------------------------------------------------

PAWLOUR_REGISTER(loopJumping, c) {
    c.Op("JumpingEffect", &loopJumping::JumpingEffect);
    RegisterCompletionOps(c);
}

// The first jump comes after 0.1 s and the next ones 1 s apart. As a jump takes 0.8 s, each has
// landed 0.2 s before the following one begins.
void loopJumping::Start() { InvokeRepeating("JumpingEffect", 0.1f, 1.f); }

void loopJumping::JumpingEffect() {
    // The present place becomes the landing place, so a jump begun in mid-air would take that
    // height as its new ground. The period in Start must therefore stay longer than the jump.
    const Vec3 p = Object().Position();
    Tween::Jump(Object(), {p.x, p.y, 0.f}, 0.1f, 2, 0.8f, /*local=*/false);
}

}  // namespace pawlour
