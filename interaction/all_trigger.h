// The tool contact handler. It sits on a trigger zone of the pet (bath, dress-up) or on a
// spa tool's tip, and turns every entry of another collider into grooming progress: it plays
// sounds, moves and fades things, counts, arms the next tool and starts the scene
// controller's next step. It reacts to the entering collider's tag and to the running
// scene's name; each of the three scenes has its own table of rows.
#pragma once

#include <string>

#include "platform/object.h"

namespace pawlour {

class AllTrigger : public Component {
    PAWLOUR_COMPONENT(AllTrigger)
public:
    std::string HitObjName;  ///< name of the last dress-up item that touched the pet
    int HitObjNo = 0;        ///< that name read as a number: the item's index

    void OnTriggerEnter(BoxCollider& other) override;

private:
    void BathEntry(GameObject& entering);
    static void UseUpTool(GameObject& tool);
    static void MoveTo(GameObject& o, float x, float y);
};

}  // namespace pawlour
