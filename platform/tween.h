// Tweens: motion of scene objects over time.
//
// What it must do. Two families of tweens.
// Curve tweens move, rotate or scale an object to given values (or from them back to its
// own values), naming the coordinates they set, in world or local space, over a duration or
// at a speed, after a delay, on a Penner easing curve, once, in a loop or ping-pong, with an
// optional completion operation invoked by name at the end of every leg. One curve tween of
// each kind (move, rotate, scale) runs on an object at a time: a new one replaces the
// running one, unless both requests are identical, in which case the new one is dropped.
// Curve tweens of an object can be paused, resumed, stopped and removed together.
// Simple tweens (jump, local move, fade, punch) run beside them, untouched by those four
// operations; jumps, local moves and fades use easeOutQuad; none loops or calls back.
//
// Rules worth knowing.
// - A "to" tween reads its start values when it begins: at the request when it has no
//   delay, else when the delay is over. A "from" tween sets the object to the request's
//   values at the request and animates back to the values the object had then.
// - Only the named coordinates are written; the others keep whatever values they have.
// - Rotate-to takes the shorter way per named axis: the start is read in [0, 360) and an
//   end more than 180° away from it is moved by one full turn toward it.
// - With a speed, a leg lasts |end - start| / speed, the values taken as 3-vectors; a
//   speed of 0 or below never ends a leg (the object holds its start).
// - A leg always ends on its exact end values. A looping tween ends at most one leg per
//   frame, so even legs of no length cannot hang a frame.
// - Tweens of an object that is inactive in the hierarchy hold still: their time (delay
//   included) does not run and they write nothing; they go on where they stood when the
//   object is shown again. Tweens of a removed object end with it, and all end when the
//   scene unloads.
//
// Data. Tweens are plain structs in two arrays in request order (curve, simple), advanced
// in one loop each per frame; a curve tween's request, which frames do not read, sits
// beside it at the same index in a third array, so that the loop walks 48 bytes a tween. Each object keeps the index of its curve tween of each kind,
// so every per-object curve operation is a lookup, not a search; simple tweens are few and
// short-lived, and an object's removal looks through them.
// Ended tweens are only flagged; the arrays are compacted after the frame's loop, in place.
// Nothing is allocated per frame; requests append and may grow the arrays.
// Completion operations are invoked from inside the loop and may request, stop or remove
// tweens: additions join in the next frame, and entries are reached by index, never by a
// reference held across a call.
//
//     Tween::RotateTo(bottle, {.z = 82.f, .time = 1.f, .ease = Ease::linear});
//     Tween::MoveTo(button, {.x = 5.52f, .y = 2.81f, .time = 1.f, .ease = Ease::easeOutBounce,
//                            .onComplete = "NextEffect", .onCompleteTarget = &Object()});
//     Tween::Jump(tool, {home.x, home.y, 0.f}, 2.f, 1, 1.f, /*local=*/true);
//     Tween::Fade(*splash.Get<SpriteDisplay>(), 1.f, 3.f);
//
// Tweens are advanced by the runtime once per frame (after the sequences) with the scaled
// frame time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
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

/// The easing named `name` (as EaseNames spells it), or nothing.
[[nodiscard]] std::optional<Ease> EaseByName(std::string_view name);

/// Eases `t` in [0, 1] along `ease`: exactly 0 at t = 0 and exactly 1 at t = 1; Back,
/// Elastic and spring pass outside [0, 1] on the way. `t` outside [0, 1] is clamped.
[[nodiscard]] float Evaluate(Ease ease, float t);

/// How a curve tween repeats: not at all, restarting from its start values, or back and forth.
enum class LoopType : int { none, loop, pingPong };

/// The names of LoopType's values, in order (for scene data): "none", "loop", "pingPong".
[[nodiscard]] const std::vector<std::string>& LoopTypeNames();

/// A curve tween request. Unset coordinates keep their values.
struct TweenSpec {
    std::optional<float> x{};     ///< target x (or angle about x, or x scale)
    std::optional<float> y{};     ///< target y
    std::optional<float> z{};     ///< target z
    bool local = false;           ///< local space instead of world space
    float time = 1.f;             ///< seconds per leg (unless speed is set)
    std::optional<float> speed{}; ///< units per second: a leg lasts |end - start| / speed
    float delay = 0.f;            ///< seconds before it begins
    Ease ease = Ease::easeOutQuad;  ///< the curve; the service's default is easeOutQuad
    LoopType loop = LoopType::none;
    std::string onComplete{};     ///< operation invoked at the end of every leg; "" means none
    GameObject* onCompleteTarget = nullptr;  ///< where it is invoked; nullptr: the tweened object

    bool operator==(const TweenSpec&) const = default;
};

/// A TweenSpec that sets all three coordinates ("a move to a position").
[[nodiscard]] TweenSpec At(Vec3 p, TweenSpec rest = {});

namespace Tween {
// Curve tweens. "To" animates from the object's values when the tween begins (after the
// delay) to the request's; "From" sets the object to the request's values at once, before
// the delay, and animates back to the values it had. Each replaces a running tween of the
// same kind on `o`, unless both requests are identical: then it is dropped. A request on a
// removed object (or a stand-in) does nothing.

/// Moves the object's position (world, or local when `request.local`).
void MoveTo(GameObject& o, TweenSpec request);
void MoveFrom(GameObject& o, TweenSpec request);
/// Rotates to angles in degrees, the shorter way per axis: with the start read in [0, 360),
/// an end more than 180° away is moved by one full turn toward it.
void RotateTo(GameObject& o, TweenSpec request);
void RotateFrom(GameObject& o, TweenSpec request);
/// Scales the object's local scale (scale is always the object's own).
void ScaleTo(GameObject& o, TweenSpec request);
void ScaleFrom(GameObject& o, TweenSpec request);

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
/// Jumps to `end` (world, or local when `local`) in `jumps` hops, each rising `power` above
/// the straight way, over `duration`, on easeOutQuad; lands exactly on `end`. With
/// `snapping` every written position is rounded to whole units. `jumps` below 1 counts as 1.
void Jump(GameObject& o, Vec3 end, float power, int jumps, float duration, bool local, bool snapping = false);
/// Moves in local space from where the object stands to `end` over `duration`, on easeOutQuad.
void LocalMove(GameObject& o, Vec3 end, float duration);
/// Fades the sprite's alpha from its current value to `alpha` over `duration`, on
/// easeOutQuad; red, green and blue keep their values. Ends if the sprite is removed.
void Fade(SpriteDisplay& s, float alpha, float duration);
/// Punches the local rotation toward `punch` degrees and springs back over `duration`:
/// `vibrato` oscillations (at least 1) that shrink to nothing, each swing past the rest
/// angles `elasticity` (clamped to [0, 1]) times as far as the swing out. Ends exactly on
/// the angles the object had at the request.
void PunchRotation(GameObject& o, Vec3 punch, float duration, int vibrato, float elasticity);
}  // namespace Tween

class TweenEngine {
public:
    TweenEngine() = default;
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    /// Advances every running tween by `dt` scaled seconds, writes the objects and invokes
    /// the completions of the legs that ended.
    void Advance(float dt);
    /// Ends every tween of `object` (it is being removed).
    void RemoveObject(const GameObject& object);
    /// Ends every tween (the scene unloads).
    void Clear();

    /// Running curve tweens of every object (paused ones included).
    [[nodiscard]] int CurveCount() const;
    /// Running simple tweens of every object.
    [[nodiscard]] int SimpleCount() const;
    /// Memory the engine holds for its tweens, the per-object index included.
    [[nodiscard]] size_t BytesHeld() const;

    // The requests behind the Tween:: functions, which say what each does.
    enum class Kind : uint8_t { Move, Rotate, Scale };
    void Curve(GameObject& o, Kind kind, bool from, const TweenSpec& request);
    void Pause(GameObject& o, bool paused);
    void StopCurves(GameObject& o);
    [[nodiscard]] int CurveCount(const GameObject& o) const;
    void Jump(GameObject& o, Vec3 end, float power, int jumps, float duration, bool local, bool snapping);
    void LocalMove(GameObject& o, Vec3 end, float duration);
    void Fade(SpriteDisplay& s, float alpha, float duration);
    void PunchRotation(GameObject& o, Vec3 punch, float duration, int vibrato, float elasticity);

private:
    /// One curve tween's running state: what every frame reads, kept small so that a scene
    /// full of bobbing decorations walks as little memory as it can.
    struct CurveTween {
        GameObject* object;        ///< what it moves
        double legStart;           ///< engine time at which the current leg (or the delay) began
        Vec3 start;                ///< values at the start of the first leg
        Vec3 end;                  ///< values at its end
        float legTime;             ///< seconds per leg, known once it began
        Kind kind;
        uint8_t named;             ///< bit i set: coordinate i is named
        uint8_t ease;              ///< an Ease
        uint8_t loop : 2;          ///< a LoopType
        bool local : 1;            ///< local space
        bool began : 1;            ///< the delay is over and the legs run
        bool backward : 1;         ///< a ping-pong leg from end to start
        bool paused : 1;
        bool dead : 1;             ///< ended; dropped at the next compaction
    };
    /// The rest of a curve tween's request, at the same index in requests_: read when it
    /// begins, at the end of a leg and by the identical-request test, not every frame.
    struct CurveRequest {
        GameObject* target;        ///< where the completion runs
        Vec3 requested;            ///< the request's values (unnamed ones 0)
        float timeOrSpeed;         ///< the request's time, or its speed when bySpeed
        float delay;               ///< the request's delay
        int16_t onComplete;        ///< index into names_, -1 for none
        bool from;                 ///< mode from
        bool bySpeed;              ///< timeOrSpeed is a speed
    };
    /// One simple tween.
    struct SimpleTween {
        enum class Kind : uint8_t { Jump, LocalMove, Fade, Punch };
        GameObject* object;        ///< what it moves (for a fade, the sprite's object)
        SpriteDisplay* sprite;     ///< for a fade
        double startTime;          ///< engine time at which it began
        Vec3 from;                 ///< start values (fade: alpha in x; punch: the base angles)
        Vec3 to;                   ///< end values (fade: alpha in x; punch: the punch)
        float duration;
        float power;               ///< jump: height; punch: elasticity
        int32_t count;             ///< jump: number of jumps; punch: vibrato
        Kind kind;
        bool local : 1;            ///< jump in local space
        bool snapping : 1;         ///< jump to whole units
        bool dead : 1;
    };

    void StepCurve(size_t i, float dt);
    void Begin(CurveTween& c, const CurveRequest& r);
    void EndLeg(size_t i);
    void Apply(const CurveTween& c, float eased);
    void StepSimple(SimpleTween& s, float dt);
    SimpleTween& AddSimple(SimpleTween::Kind kind, GameObject& o, Vec3 from, Vec3 to, float duration);
    [[nodiscard]] static bool Identical(const CurveTween& a, const CurveRequest& ar, const CurveTween& b,
                                        const CurveRequest& br);
    [[nodiscard]] int16_t Intern(const std::string& op);
    void Compact();

    std::vector<CurveTween> curves_;    ///< in request order
    std::vector<CurveRequest> requests_;  ///< curves_[i]'s request is requests_[i]
    std::vector<SimpleTween> simples_;  ///< in request order
    std::deque<std::string> names_;     ///< completion operation names, interned; a deque so
                                        ///< that a name being invoked stays put while a
                                        ///< completion interns new ones
    double now_ = 0.0;                  ///< scaled seconds advanced so far
    bool advancing_ = false;            ///< inside Advance: compaction waits for its end
    bool anyDead_ = false;              ///< something ended since the last compaction
};

}  // namespace pawlour
