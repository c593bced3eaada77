// The balloons of the balloon pop, and the pick of a balloon set.
//
// `Balloon` sits on each balloon template beside the button that tells the spawner its
// number (that button comes first on the object, so it is pressed before the balloon takes
// itself away). A spawned balloon rises at a steady speed with a gentle sway and tilt. When
// it is pressed it pops: a burst of its colour where it was, the "pop" sound, the log line
// "popped::" with its name, and the wallet's coins start from there; then it is removed. A balloon that floats off the top of
// the screen is removed too, so a long game never piles up balloons.
//
// `BalloonSets` shows one of the scene's balloon sets (each a spawner with its templates)
// by the number the Selection scene passed last, and hides the others.
//
// `BalloonPopHome` is the home button's operation: back to "Selection", where the game was
// entered. It asks for no rewarded video: only the activities' and the selection's home
// buttons do.
#pragma once

#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace pawlour {

class Balloon : public Component {
    PAWLOUR_COMPONENT(Balloon)
public:
    float riseSpeed = 1.2f;   ///< world units per second, upwards
    float swayWidth = 0.35f;  ///< how far it drifts to each side, world units
    float swayRate = 0.25f;   ///< sways per second
    float tilt = 6.f;         ///< degrees it leans into its drift
    float topY = 6.5f;        ///< removed once its position rises above this world y
    Color popColor;           ///< colour of its burst
    GameObject* Burst = nullptr;      ///< template of the burst, cloned where it pops
    GameObject* CoinStart = nullptr;  ///< moved to where it pops: the coins fly from there

    /// Takes the x it sways about and its sway's phase from where it was spawned.
    void Start() override;
    /// Rises and sways; leaves the scene above `topY`.
    void Update() override;
    /// Pops.
    void OnPointerDown() override;

private:
    float baseX = 0.f;  ///< the x it sways about
    float phase = 0.f;  ///< where in its sway it started, radians
    float age = 0.f;    ///< seconds of game time since it started
};

class BalloonSets : public Component {
    PAWLOUR_COMPONENT(BalloonSets)
public:
    /// The sets, one per number from 1 on; a number outside them shows the first.
    std::vector<GameObject*> Sets;

    /// Shows the set of the Selection scene's last number and hides the others. At start,
    /// not at first load: the scene's own active flags are all set by then.
    void Start() override;
};

class BalloonPopHome : public Component {
    PAWLOUR_COMPONENT(BalloonPopHome)
public:
    /// Asks for "Selection" (and for no rewarded video).
    void OnClickHome();
};

}  // namespace pawlour
