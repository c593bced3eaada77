// "Scene7", the pup's party: the little toy behind the gift box of the main menu. The pup
// dances and giggles when it is pressed, and each of the balloons around it plays its own
// tune as it pops, then floats back a moment later. Nothing to win, nothing to lose: a
// place to press things and hear them answer. The home button (a SceneDoor) goes back to
// the main menu.
#pragma once

#include <vector>

#include "platform/object.h"
#include "platform/sequence.h"

namespace pawlour {

class PupParty : public Component {
    PAWLOUR_COMPONENT(PupParty)
public:
    GameObject* Pup = nullptr;              ///< the dancing pup
    GameObject* Confetti = nullptr;         ///< particles thrown when the pup dances
    std::vector<GameObject*> Balloons;      ///< balloon n (from 1) plays tune "random" + n

    /// The pup hops, wiggles, squeaks and giggles, and confetti flies.
    void OnClickPup();
    /// Balloon `no` (1 to the number of balloons) pops with its tune and comes back 2 s later.
    Sequence OnClickBalloon(int no);

    /// How many times the pup has danced.
    [[nodiscard]] int Dances() const { return dances_; }

private:
    int dances_ = 0;
};

}  // namespace pawlour
