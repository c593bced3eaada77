// The rewarded-video manager and dispatcher for a scene started on its own.
//
// The game's advert holder comes with the first scene and is kept from there on. A scene
// that asks for videos (a watch button of the item locks) and is started directly, without
// the first scene (`--scene 3makeup`), would find nobody to ask. Such a scene carries a
// stand-in object with its own `AdmobIntilization` and `WatchVideo` behind this component.
// When a manager or a dispatcher is already there (the first scene's, or an earlier
// stand-in's), the stand-in removes its object as it wakes, before its manager and
// dispatcher start, so the game never runs two of each. Otherwise it keeps its object
// across scene loads, as the first scene keeps its holder, so that a video still playing
// when the scene is left is still heard of. Put this component first on a root object.
#pragma once

#include "platform/object.h"

namespace pawlour {

class AdvertsStandIn : public Component {
    PAWLOUR_COMPONENT(AdvertsStandIn)
public:
    /// Removes its own object when a manager or a dispatcher runs already; else keeps it.
    void Awake() override;
};

}  // namespace pawlour
