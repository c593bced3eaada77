// A button's way to another scene where no controller of the game has one: the cards of
// scenes still being made, the way home from "Scene7", and the spinner's door in the
// selection scene.
#pragma once

#include <string>

#include "platform/object.h"

namespace pawlour {

class SceneDoor : public Component {
    PAWLOUR_COMPONENT(SceneDoor)
public:
    std::string SceneName;   ///< the scene it opens
    bool ShowVideo = false;  ///< a way home: ask for a rewarded video after the load request, as home buttons do

    /// Loads SceneName (then asks for a video when ShowVideo).
    void OnClickOpen();
};

}  // namespace pawlour
