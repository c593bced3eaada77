/*
 * Turns field values into tween requests, so that an object's motion can be set up as data. Each
 * component builds one TweenSpec from its fields, and its direction field then decides whether
 * Tween takes the values as the goal or as the starting point. Rotation and scale play whenever
 * they start, while a move can be held back by playOnce and played later through its registered
 * operations.
 */
#include "effects/splash_tween_helpers.h"

namespace pawlour {

// ---- MoveTweenHelperSplash -----------------------------------------------------------------

bool MoveTweenHelperSplash::playTweenForOnce = true;

PAWLOUR_REGISTER(MoveTweenHelperSplash, c) {
    c.Field("EaseType", &MoveTweenHelperSplash::EaseType, EaseNames());
    c.Field("loopType", &MoveTweenHelperSplash::loopType, LoopTypeNames());
    // The names follow the numeric values of Direction, MoveTo 0 and MoveFrom 1, so the two lists
    // have to change together.
    c.Field("toTransform", &MoveTweenHelperSplash::toTransform, {"MoveTo", "MoveFrom"});
    c.Field("time", &MoveTweenHelperSplash::time);
    c.Field("delay", &MoveTweenHelperSplash::delay);
    c.Field("EndPoint", &MoveTweenHelperSplash::EndPoint);
    c.Field("refislocal", &MoveTweenHelperSplash::refislocal);
    c.Field("playOnce", &MoveTweenHelperSplash::playOnce);
    c.Op("PlayTween", &MoveTweenHelperSplash::PlayTween);
    c.Op("PlayTweenForOnce", &MoveTweenHelperSplash::PlayTweenForOnce);
}

void MoveTweenHelperSplash::Start() {
    if (!playOnce) PlayTween();
}

void MoveTweenHelperSplash::Update() {
    if (playTweenForOnce) playTweenForOnce = false;
}

// No z is set, which is what leaves the object's z alone. The loop is a parameter because
// PlayTweenForOnce has to override the configured one.
TweenSpec MoveTweenHelperSplash::Request(float x, float y, LoopType loop) const {
    return {.x = x, .y = y, .local = refislocal, .time = time, .delay = delay, .ease = EaseType, .loop = loop};
}

// The same request serves both ways: with the object at x 0 and a requested x of 5, MoveTo goes
// from 0 to 5 and MoveFrom from 5 to 0.
void MoveTweenHelperSplash::Play(const TweenSpec& request) {
    if (toTransform == Direction::MoveTo) {
        Tween::MoveTo(Object(), request);
    } else {
        Tween::MoveFrom(Object(), request);
    }
}

void MoveTweenHelperSplash::PlayTween() { Play(Request(EndPoint.x, EndPoint.y, loopType)); }

Sequence MoveTweenHelperSplash::PlayTweenForOnce() {
    // The loop is left out because the wait below counts on a single leg.
    Play(Request(EndPoint.x, EndPoint.y, LoopType::none));
    // Waiting the delay too lets a delayed first move finish before the second replaces it;
    // the end of the frame comes after the tweens, when the first move has landed.
    co_await Wait(delay + time);
    co_await EndOfFrame();
    // The place has to be read in the space that Request names. Under an unturned, unscaled parent
    // at x 10, a child at local x 2 stands at world x 12; sending that 12 as a local value would
    // take it to world x 22.
    const Vec3 here = refislocal ? Object().LocalPosition() : Object().Position();
    // This request carries the delay again: with delay 0.5 and time 1 it is made about 1.5 s after
    // the first and ends at about 3 s.
    Play(Request(here.x, here.y, LoopType::none));
}

// ---- RotateTweenHelperSplash ---------------------------------------------------------------

PAWLOUR_REGISTER(RotateTweenHelperSplash, c) {
    c.Field("EaseType", &RotateTweenHelperSplash::EaseType, EaseNames());
    c.Field("loopType", &RotateTweenHelperSplash::loopType, LoopTypeNames());
    c.Field("toTransform", &RotateTweenHelperSplash::toTransform, {"RotateTo", "RotateFrom"});
    c.Field("time", &RotateTweenHelperSplash::time);
    c.Field("delay", &RotateTweenHelperSplash::delay);
    c.Field("EndingRotation", &RotateTweenHelperSplash::EndingRotation);
    c.Op("PlayTween", &RotateTweenHelperSplash::PlayTween);
}

void RotateTweenHelperSplash::Start() { PlayTween(); }

void RotateTweenHelperSplash::PlayTween() {
    // All three angles are set, so an axis left at 0 in EndingRotation is turned to or from 0
    // rather than left as it is.
    const TweenSpec request{.x = EndingRotation.x, .y = EndingRotation.y, .z = EndingRotation.z,
                            .time = time, .delay = delay, .ease = EaseType, .loop = loopType};
    if (toTransform == Direction::RotateTo) {
        Tween::RotateTo(Object(), request);
    } else {
        Tween::RotateFrom(Object(), request);
    }
}

// ---- ScaleTweenHelperSplash ----------------------------------------------------------------

PAWLOUR_REGISTER(ScaleTweenHelperSplash, c) {
    c.Field("EaseType", &ScaleTweenHelperSplash::EaseType, EaseNames());
    c.Field("loopType", &ScaleTweenHelperSplash::loopType, LoopTypeNames());
    c.Field("toTransform", &ScaleTweenHelperSplash::toTransform, {"ScaleTo", "ScaleFrom"});
    c.Field("time", &ScaleTweenHelperSplash::time);
    c.Field("delay", &ScaleTweenHelperSplash::delay);
    c.Field("EndPoint", &ScaleTweenHelperSplash::EndPoint);
    c.Field("refislocal", &ScaleTweenHelperSplash::refislocal);
    c.Op("PlayTween", &ScaleTweenHelperSplash::PlayTween);
}

void ScaleTweenHelperSplash::Start() { PlayTween(); }

void ScaleTweenHelperSplash::PlayTween() {
    // Only x and y are set, so the object keeps its z scale.
    const TweenSpec request{.x = EndPoint.x, .y = EndPoint.y, .local = refislocal, .time = time,
                            .delay = delay, .ease = EaseType, .loop = loopType};
    if (toTransform == Direction::ScaleTo) {
        Tween::ScaleTo(Object(), request);
    } else {
        Tween::ScaleFrom(Object(), request);
    }
}

}  // namespace pawlour
