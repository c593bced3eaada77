// Splash tween helpers: components that let scene data animate an object without code. Each
// plays one move, rotate or scale tween set up entirely by its fields when it starts, either
// towards the configured values ("to") or from them back to the object's own ("from").
#pragma once

#include "platform/object.h"
#include "platform/sequence.h"
#include "platform/tween.h"

namespace pawlour {

/// Moves its object's x and y (z untouched) to or from `EndPoint`.
class MoveTweenHelperSplash : public Component {
    PAWLOUR_COMPONENT(MoveTweenHelperSplash)
public:
    enum class Direction : int { MoveTo = 0, MoveFrom = 1 };

    Ease EaseType = Ease::linear;           ///< easing of the tween
    LoopType loopType = LoopType::none;     ///< loop of the tween
    Direction toTransform = Direction::MoveTo;
    float time = 1.f;                       ///< seconds per leg
    float delay = 0.f;                      ///< seconds before it begins
    Vec3 EndPoint{0.f};                     ///< x and y are used
    bool refislocal = false;                ///< in the parent's space instead of the world's
    bool playOnce = false;                  ///< plays nothing at start
    /// Set when the program loads; the first of these components to have a frame clears it.
    static bool playTweenForOnce;

    /// Plays PlayTween unless `playOnce` is set.
    void Start() override;
    /// Clears `playTweenForOnce` while it is set.
    void Update() override;
    /// Starts the configured move on its object.
    void PlayTween();
    /// A once-only play that nothing in the game starts; scene data or code may start it by
    /// name. Plays the configured move without its loop; once it has ended (after `delay`
    /// and `time`), settles the object with a second move of the same direction to where it
    /// stands, in the move's own space, with the same duration, easing and delay.
    Sequence PlayTweenForOnce();

private:
    [[nodiscard]] TweenSpec Request(float x, float y, LoopType loop) const;
    void Play(const TweenSpec& request);
};

/// Rotates its object (all three angles, world space) to or from `EndingRotation`.
class RotateTweenHelperSplash : public Component {
    PAWLOUR_COMPONENT(RotateTweenHelperSplash)
public:
    enum class Direction : int { RotateTo = 0, RotateFrom = 1 };

    Ease EaseType = Ease::linear;
    LoopType loopType = LoopType::none;
    Direction toTransform = Direction::RotateTo;
    float time = 1.f;
    float delay = 0.f;
    Vec3 EndingRotation{0.f};  ///< degrees about x, y and z

    /// Plays PlayTween.
    void Start() override;
    /// Starts the configured rotation on its object.
    void PlayTween();
};

/// Scales its object's x and y (z untouched) to or from `EndPoint`.
class ScaleTweenHelperSplash : public Component {
    PAWLOUR_COMPONENT(ScaleTweenHelperSplash)
public:
    enum class Direction : int { ScaleTo = 0, ScaleFrom = 1 };

    Ease EaseType = Ease::linear;
    LoopType loopType = LoopType::none;
    Direction toTransform = Direction::ScaleTo;
    float time = 1.f;
    float delay = 0.f;
    Vec3 EndPoint{0.f};        ///< x and y are used
    bool refislocal = false;   ///< passed on as the local flag; scale is always the object's own

    /// Plays PlayTween.
    void Start() override;
    /// Starts the configured scale on its object.
    void PlayTween();
};

}  // namespace pawlour
