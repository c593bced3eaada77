// Contact handlers that count progress needing many touches. `ShampoBubbleTrigger` sits on
// the bath's sponge: each foam bubble it touches is counted once, and the eleventh finishes
// the sponge.
#pragma once

#include "platform/object.h"

namespace pawlour {

class ShampoBubbleTrigger : public Component {
    PAWLOUR_COMPONENT(ShampoBubbleTrigger)
public:
    void OnTriggerEnter(BoxCollider& other) override;
};

}  // namespace pawlour
