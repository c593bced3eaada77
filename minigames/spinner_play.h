// What the child sees and hears of a spin, and the buttons of the spinner's two scenes.
//
// `SpinnerPlay` watches the spinner turn: every full turn adds a point to the spinner's
// score and every tenth turn plays the plus-coins animation and flies the coin holder (the
// operations the spinner offers to its scene), a whirring loop follows the speed, and the
// swipe hint goes once the child has managed a whole turn.
// `SpinnerButtons` carries the scenes' buttons: pause (shows the pause panel and freezes
// time), resume, back to the spinner's menu, play, and home.
#pragma once

#include "platform/object.h"

namespace pawlour {

class SpinnerPlay : public Component {
    PAWLOUR_COMPONENT(SpinnerPlay)
public:
    GameObject* spinner = nullptr;  ///< carries RotateSpinner and its rigid body
    GameObject* whirr = nullptr;    ///< carries the looping whirr's audio source
    GameObject* hint = nullptr;     ///< the swipe hint, hidden after the first full turn; optional
    int turnsPerCoins = 10;         ///< full turns between two coin flights
    float loudAt = 1500.f;          ///< °/s at which the whirr is at full volume

    void Update() override;

    [[nodiscard]] int Turns() const { return turns_; }

private:
    float AngleTurned();
    void CountTurns(float degrees);
    void FollowSpeed(float speed);

    bool seenAngle_ = false;  ///< lastAngle_ holds the spinner's angle of an earlier frame
    float lastAngle_ = 0.f;   ///< the spinner's z angle at the last frame, degrees
    float turned_ = 0.f;      ///< degrees since the last full turn
    int turns_ = 0;
};

class SpinnerButtons : public Component {
    PAWLOUR_COMPONENT(SpinnerButtons)
public:
    GameObject* pauseMenu = nullptr;  ///< the pause panel (the play scene only)

    void OnClickPause();
    void OnClickResume();
    void OnClickMenu();
    void OnClickHome();
};

}  // namespace pawlour
