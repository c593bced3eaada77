/*
 * Binds three named operations to the shared completion sequence, all with one data row.
 */
#include "common/scene_finish.h"

#include "common/scene_completion.h"

namespace pawlour {

PAWLOUR_REGISTER(scenefinish, c) {
    c.Op("endscene", &scenefinish::endscene);
    // The slide's end invokes this exact name, the row's callback.
    c.Op("nexteffect", &scenefinish::nexteffect);
    c.Op("next", &scenefinish::next);
}

void scenefinish::endscene() { PlayCompletion(*this, kSceneFinishCompletion); }
void scenefinish::nexteffect() { AddSwing(kSceneFinishCompletion); }
void scenefinish::next() { FollowNext(kSceneFinishCompletion); }

}  // namespace pawlour
