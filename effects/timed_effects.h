// Timed and one-shot effects on decorations: a blinking sprite, a scrolling background, a
// three-dot loading indicator, a delayed shake, a fan that spins for three seconds when
// pressed, a scratch wobble with a sound, an upward bob, a hop repeated every second, and two
// components whose own operations do nothing. Eight of them also carry the generic copy of
// the completion sequence (`endscene`, `NextEffect`, `OnClickNext`).
#pragma once

#include <vector>

#include "platform/object.h"
#include "platform/sequence.h"
#include "common/scene_completion.h"

namespace pawlour {

struct Material;

/// Blinks its sprite for ever: off and on phases of 0.8 to 1 s each, in white.
class BlinkEffect : public Component {
    PAWLOUR_COMPONENT(BlinkEffect)
public:
    void Start() override;
    /// One off phase and one on phase, then a fresh blinkEffect.
    Sequence blinkEffect();

private:
    float time = 0.f;  ///< length of the current phase, drawn at random
};

/// Scrolls the texture of its sprite's shared material with game time, and plays the
/// particles "collision" and "partical1" above the scene.
class bgScrollling : public Component {
    PAWLOUR_COMPONENT(bgScrollling)
public:
    float speed = 0.f;  ///< texture widths per second

    /// Saves the texture offset and starts the two particle effects.
    void Start() override;
    /// Sets the offset to the fractional part of game time × speed, and logs it.
    void Update() override;
    /// Puts the saved offset back (every object sharing the material follows).
    void OnDisable() override;

private:
    [[nodiscard]] Material* SharedMaterial() const;
    Vec2 savedOffset{0.f, 0.f};  ///< the offset found at start
    bool saved = false;          ///< savedOffset holds a value worth restoring
};

/// Shows three dots one after the other (at 0, 0.2 and 0.6 s) and hides them together at
/// 1.2 s, for ever.
class LoadingEffect : public Component, public GenericCompletionCarrier<LoadingEffect> {
    PAWLOUR_COMPONENT(LoadingEffect)
public:
    std::vector<GameObject*> Obj;  ///< the three dots, entries 0, 1 and 2

    void Start() override;
    /// Shows the dots one by one, then calls Reset.
    Sequence Effect();
    /// Hides the three dots and starts a fresh Effect.
    void Reset();

private:
    void ShowDot(size_t index, bool shown);
};

/// Shakes its object once, `tym` seconds after it starts: a punch of the rotation with a
/// double hop in place.
class Shake : public Component, public GenericCompletionCarrier<Shake> {
    PAWLOUR_COMPONENT(Shake)
public:
    float tym = 0.f;  ///< delay before the shake, seconds

    void Start() override;
    /// The shake itself.
    void Effect();
};

/// A fan: a press spins "par" for 3 s with its button disabled, then stands it upright.
class FanEffect : public Component, public GenericCompletionCarrier<FanEffect> {
    PAWLOUR_COMPONENT(FanEffect)
public:
    GameObject* ObjFan = nullptr;  ///< the fan's button, with a SpriteButton

    /// Disables the button, spins "par" in 0.2 s sweeps to -160°, and schedules FanPaused.
    void FanAnim();
    /// Enables the button again, stops the spin and sets "par" upright.
    void FanPaused();
};

/// Wobbles `ObjRotate` with a scratch sound, once per call.
class RotateEffect : public Component, public GenericCompletionCarrier<RotateEffect> {
    PAWLOUR_COMPONENT(RotateEffect)
public:
    GameObject* ObjRotate = nullptr;  ///< the object that wobbles

    void RotatingEffect();
};

/// Bobs its object 0.2 up and back for ever, 0.5 s a leg.
class JumpEffect : public Component, public GenericCompletionCarrier<JumpEffect> {
    PAWLOUR_COMPONENT(JumpEffect)
public:
    void Start() override;
    void JumpingEffect() {}  ///< does nothing
    void ScrollHandle() {}   ///< does nothing
};

/// Carries the completion operations; its own operation does nothing.
class TreeEffect : public Component, public GenericCompletionCarrier<TreeEffect> {
    PAWLOUR_COMPONENT(TreeEffect)
public:
    GameObject* ObjTree = nullptr;  ///< no operation reads it

    void TreeObjEfect() {}  ///< does nothing
};

/// Hops its object twice in place every second, the first time 0.1 s after it starts.
class loopJumping : public Component, public GenericCompletionCarrier<loopJumping> {
    PAWLOUR_COMPONENT(loopJumping)
public:
    void Start() override;
    /// One double hop (0.8 s) at the object's world x, y, to z 0.
    void JumpingEffect();
};

/// Carries the completion operations and nothing else.
class NewClass : public Component, public GenericCompletionCarrier<NewClass> {
    PAWLOUR_COMPONENT(NewClass)
};

}  // namespace pawlour
