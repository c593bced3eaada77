/*
 * Gives objects their idle motion: on start, each component hands a request to Tween, which then
 * drives the object with no further calls from here. The four bobbing arrows share one helper and
 * differ only in their shift. The rocking components first turn the object to one end of the
 * swing, because a ping-pong runs between where its tween starts and its target. jellyeffect alone
 * is called back, through the operation name it registers.
 */
#include "effects/looping_tweens.h"

#include "platform/tween.h"

namespace pawlour {

namespace {
// The four arrows: a ping-pong move of the object to its own x, y shifted by (dx, dy), z 0.
void Bob(GameObject& o, float dx, float dy) {
    // The place is read once, at start: an object at (1, 2, 3) with both shifts -0.2 heads for
    // (0.8, 1.8, 0).
    const Vec3 p = o.Position();
    Tween::MoveTo(o, At({p.x + dx, p.y + dy, 0.f},
                        {.time = 0.5f, .ease = Ease::easeOutSine, .loop = LoopType::pingPong}));
}
}  // namespace

PAWLOUR_REGISTER_PLAIN(arrowneweffect);
void arrowneweffect::Start() { Bob(Object(), -0.2f, -0.2f); }

PAWLOUR_REGISTER_PLAIN(DownArrowEffect);
void DownArrowEffect::Start() { Bob(Object(), 0.f, -0.2f); }

PAWLOUR_REGISTER_PLAIN(LeftArrowEffect);
void LeftArrowEffect::Start() { Bob(Object(), 0.2f, 0.f); }

PAWLOUR_REGISTER_PLAIN(rightarrow);
void rightarrow::Start() { Bob(Object(), -0.2f, 0.f); }

PAWLOUR_REGISTER_PLAIN(ArrowEffect);
void ArrowEffect::Start() {
    // A speed makes the leg's length depend on the distance: from x scale 1 to 0.99 at 0.1 per
    // second takes 0.1 s.
    Tween::ScaleTo(Object(), {.x = 0.99f, .speed = 0.1f, .ease = Ease::linear, .loop = LoopType::pingPong});
}

PAWLOUR_REGISTER_PLAIN(ButtonEffect);
void ButtonEffect::Start() {
    // Without this turn an upright object would swing only between 0° and -5°.
    Object().Rotate({0.f, 0.f, 5.f});
    Tween::RotateTo(Object(), {.z = -5.f, .speed = 45.f, .ease = Ease::linear, .loop = LoopType::pingPong});
}

PAWLOUR_REGISTER_PLAIN(ScaleBtnEffect);
void ScaleBtnEffect::Start() {
    Tween::ScaleTo(Object(), {.x = 1.1f, .y = 1.1f, .time = 0.5f, .ease = Ease::easeOutElastic,
                              .loop = LoopType::pingPong});
}

PAWLOUR_REGISTER(jellyeffect, c) { c.Op("scaleeffect", &jellyeffect::scaleeffect); }
void jellyeffect::Start() {
    Tween::ScaleTo(Object(), {.x = 0.9f, .y = 1.f, .time = 0.3f, .ease = Ease::easeOutElastic,
                              .loop = LoopType::pingPong, .onComplete = "scaleeffect"});
}
void jellyeffect::scaleeffect() {
    Tween::ScaleTo(Object(), {.x = 1.f, .y = 0.9f, .time = 0.8f, .ease = Ease::easeOutElastic,
                              .loop = LoopType::pingPong});
}

PAWLOUR_REGISTER_PLAIN(LoopRotate);
void LoopRotate::Start() {
    // At 45° per second, the 720° of one loop take 16 s.
    Object().Rotate({0.f, 0.f, 0.f});
    // The shorter-way rule takes one turn off: -720°, so each loop ends where it began.
    Tween::RotateTo(Object(), {.z = -1080.f, .speed = 45.f, .ease = Ease::linear, .loop = LoopType::loop});
}

PAWLOUR_REGISTER_PLAIN(NewRotate);
void NewRotate::Start() {
    Object().Rotate({0.f, 0.f, -5.f});
    Tween::RotateTo(Object(), {.z = 5.f, .time = 0.7f, .ease = Ease::easeInOutCirc, .loop = LoopType::pingPong});
}

PAWLOUR_REGISTER_PLAIN(niddle);
void niddle::Start() {
    Object().Rotate({0.f, 0.f, -5.f});
    Tween::RotateTo(Object(), {.z = 5.f, .time = 0.7f, .ease = Ease::linear, .loop = LoopType::pingPong});
}

PAWLOUR_REGISTER_PLAIN(Rotation);
void Rotation::Start() {
    Object().Rotate({0.f, 0.f, 5.f});
    // From 5° to -15000° is 15005°, less one turn 14645°, so the spin lasts about 732 s.
    Tween::RotateTo(Object(), {.z = -15000.f, .speed = 20.f, .ease = Ease::linear});
}

}  // namespace pawlour
