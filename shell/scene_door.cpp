/*
 * Loads the scene named in a button's data and then, where ShowVideo is set, asks for a rewarded
 * video.
 */
#include "shell/scene_door.h"

#include "ads/rewarded_video.h"
#include "platform/runtime.h"

namespace pawlour {

PAWLOUR_REGISTER(SceneDoor, c) {
    c.Field("SceneName", &SceneDoor::SceneName);
    c.Field("ShowVideo", &SceneDoor::ShowVideo);
    c.Op("OnClickOpen", &SceneDoor::OnClickOpen);
}

void SceneDoor::OnClickOpen() {
    LoadScene(SceneName);
    if (ShowVideo) ShowRewardedVideoIfAny();
}

}  // namespace pawlour
