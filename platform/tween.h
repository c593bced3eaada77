// Tweens: motion of scene objects over time.
//
// Two families.
// Curve tweens move, rotate or scale an object to given values (or from them back to its
// own values), naming the coordinates they set, in world or local space, over a duration or
// at a speed, after a delay, on a Penner easing curve, once, in a loop or ping-pong, with an
// optional completion operation invoked by name. One curve tween of each kind (move, rotate,
// scale) runs on an object at a time: a new one replaces the running one, unless both
// requests are identical, in which case the new one is dropped. Curve tweens of an object
// can be paused, resumed, stopped and removed together.
// Simple tweens (jump, local move, fade, punch) run beside them, untouched by those four
// operations; they use easeOutQuad, never loop and never call back.
//
//     Tween::RotateTo(bottle, {.z = 82.f, .time = 1.f, .ease = Ease::linear});
//     Tween::MoveTo(button, {.x = 5.52f, .y = 2.81f, .time = 1.f, .ease = Ease::easeOutBounce,
//                            .onComplete = "NextEffect", .onCompleteTarget = &Object()});
//     Tween::Jump(tool, {home.x, home.y, 0.f}, 2.f, 1, 1.f, /*local=*/true);
//     Tween::Fade(*splash.Get<SpriteDisplay>(), 1.f, 3.f);
//
// Tweens are advanced by the runtime once per frame (after the sequences) with the scaled
// frame time; they end with their object.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/math.h"

namespace pawlour {

class GameObject;
class SpriteDisplay;

/// Penner's easing equations, named as the tween service names them.
enum class Ease : int {
    linear, spring,
    easeInQuad, easeOutQuad, easeInOutQuad,
    easeInCubic, easeOutCubic, easeInOutCubic,
    easeInQuart, easeOutQuart, easeInOutQuart,
    easeInQuint, easeOutQuint, easeInOutQuint,
    easeInSine, easeOutSine, easeInOutSine,
    easeInExpo, easeOutExpo, easeInOutExpo,
    easeInCirc, easeOutCirc, easeInOutCirc,
    easeInBounce, easeOutBounce, easeInOutBounce,
    easeInBack, easeOutBack, easeInOutBack,
    easeInElastic, easeOutElastic, easeInOutElastic,
};

/// The names of Ease's values, in order (for scene data).
[[nodiscard]] const std::vector<std::string>& EaseNames();

/// Eases `t` in [0, 1] from 0 to 1 along `ease`.
[[nodiscard]] float Evaluate(Ease ease, float t);

/// How a curve tween repeats: not at all, restarting from its start values, or back and forth.
enum class LoopType : int { none, loop, pingPong };

/// A curve tween request. Unset coordinates keep their values.
struct TweenSpec {
    std::optional<float> x;       ///< target x (or angle about x, or x scale)
    std::optional<float> y;       ///< target y
    std::optional<float> z;       ///< target z
    bool local = false;           ///< local space instead of world space
    float time = 1.f;             ///< seconds per leg (unless speed is set)
    std::optional<float> speed;   ///< units per second: a leg lasts |end - start| / speed
    float delay = 0.f;            ///< seconds before it begins
    Ease ease = Ease::easeOutQuad;  ///< the curve; the service's default is easeOutQuad
    LoopType loop = LoopType::none;
    std::string onComplete;       ///< operation invoked at the end of every leg; "" means none
    GameObject* onCompleteTarget = nullptr;  ///< where it is invoked; nullptr: the tweened object

    bool operator==(const TweenSpec&) const = default;
};

/// A TweenSpec that sets all three coordinates ("a move to a position").
[[nodiscard]] TweenSpec At(Vec3 p, TweenSpec rest = {});

namespace Tween {
// Curve tweens. "To" animates from the object's values when the tween begins (after the
// delay) to the request's; "From" sets the object to the request's values at once, before
// the delay, and animates back to the values it had.
void MoveTo(GameObject& o, TweenSpec spec);
void MoveFrom(GameObject& o, TweenSpec spec);
/// Rotates to angles in degrees, the shorter way per axis: with the start read in [0, 360),
/// an end more than 180° away is moved by one full turn toward it.
void RotateTo(GameObject& o, TweenSpec spec);
void RotateFrom(GameObject& o, TweenSpec spec);
/// Scales the object's local scale (scale is always the object's own).
void ScaleTo(GameObject& o, TweenSpec spec);
void ScaleFrom(GameObject& o, TweenSpec spec);

/// Pauses every curve tween of `o`.
void Pause(GameObject& o);
/// Resumes the paused curve tweens of `o`.
void Resume(GameObject& o);
/// Ends every curve tween of `o` where it stands.
void Stop(GameObject& o);
/// Removes every curve tween of `o` (as Stop).
void Remove(GameObject& o);
/// How many curve tweens run on `o` (paused ones included).
[[nodiscard]] int Count(const GameObject& o);

// Simple tweens.
/// Jumps to `end` in `jumps` hops of height `power` over `duration`.
void Jump(GameObject& o, Vec3 end, float power, int jumps, float duration, bool local, bool snapping = false);
/// Moves in local space to `end` over `duration`.
void LocalMove(GameObject& o, Vec3 end, float duration);
/// Fades the sprite's alpha from its current value to `alpha` over `duration`.
void Fade(SpriteDisplay& s, float alpha, float duration);
/// Punches the rotation by `punch` degrees and springs back over `duration`, with `vibrato`
/// oscillations and `elasticity` in [0, 1].
void PunchRotation(GameObject& o, Vec3 punch, float duration, int vibrato, float elasticity);
}  // namespace Tween

class TweenEngine {
public:
    /// Advances every running tween by `dt` scaled seconds.
    void Advance(float dt);
    /// Ends every tween of `object` (it is being removed).
    void RemoveObject(const GameObject& object);
    /// Ends every tween (the scene unloads).
    void Clear();
};

}  // namespace pawlour
