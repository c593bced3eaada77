// Looping decoration tweens: small components that give buttons, arrows, titles and tools a
// never-ending wobble, bob, pulse or spin. Each starts one tween on its own object when it
// starts (`jellyeffect` a chain of two) and does nothing more; none stops its own tween.
// Other code may pause the tween (a held tool) or end it (removing the component's object).
// All moves are world-space moves to a whole position, so the arrows bob in the z 0 plane.
#pragma once

#include "platform/object.h"

namespace pawlour {

/// Bobs 0.2 down-left and back, 0.5 s a leg.
class arrowneweffect : public Component {
    PAWLOUR_COMPONENT(arrowneweffect)
public:
    void Start() override;
};

/// Bobs 0.2 down and back, 0.5 s a leg.
class DownArrowEffect : public Component {
    PAWLOUR_COMPONENT(DownArrowEffect)
public:
    void Start() override;
};

/// Bobs 0.2 right and back, 0.5 s a leg.
class LeftArrowEffect : public Component {
    PAWLOUR_COMPONENT(LeftArrowEffect)
public:
    void Start() override;
};

/// Bobs 0.2 left and back, 0.5 s a leg: the swing of the "next" button.
class rightarrow : public Component {
    PAWLOUR_COMPONENT(rightarrow)
public:
    void Start() override;
};

/// Breathes along x between its own x scale and 0.99, at 0.1 per second.
class ArrowEffect : public Component {
    PAWLOUR_COMPONENT(ArrowEffect)
public:
    void Start() override;
};

/// Rocks between +5° and -5° at 45° per second.
class ButtonEffect : public Component {
    PAWLOUR_COMPONENT(ButtonEffect)
public:
    void Start() override;
};

/// Pulses to scale 1.1 and back with an elastic overshoot, 0.5 s a leg.
class ScaleBtnEffect : public Component {
    PAWLOUR_COMPONENT(ScaleBtnEffect)
public:
    void Start() override;
};

/// Squashes to (0.9, 1); at the end of that first leg `scaleeffect` takes over for ever.
class jellyeffect : public Component {
    PAWLOUR_COMPONENT(jellyeffect)
public:
    void Start() override;
    /// Wobbles between where the object stands and (1, 0.9), 0.8 s a leg, replacing the
    /// first squash (the new tween calls nothing back, so this runs once).
    void scaleeffect();
};

/// Spins clockwise at 45° per second for ever, restarting every whole two turns.
class LoopRotate : public Component {
    PAWLOUR_COMPONENT(LoopRotate)
public:
    void Start() override;
};

/// Swings between -5° and +5°, easing in and out of each turn point, 0.7 s a leg: the
/// rocking hint of a tool that is ready for use.
class NewRotate : public Component {
    PAWLOUR_COMPONENT(NewRotate)
public:
    void Start() override;
};

/// Swings between -5° and +5° at constant speed, 0.7 s a leg.
class niddle : public Component {
    PAWLOUR_COMPONENT(niddle)
public:
    void Start() override;
};

/// Turns clockwise at 20° per second from +5° through a little over forty turns, then stops
/// at the orientation 120°.
class Rotation : public Component {
    PAWLOUR_COMPONENT(Rotation)
public:
    void Start() override;
};

}  // namespace pawlour
