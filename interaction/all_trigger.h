// The tool contact handler. It sits on a trigger zone of the pet (bath, dress-up) or on a
// spa tool's tip, and turns every entry of another collider into grooming progress: it plays
// sounds, moves and fades things, counts, arms the next tool and starts the scene
// controller's next step. Every entry is logged; what follows depends on the running scene,
// whose rows (by the entering collider's tag) live beside its controller in scenes/ and are
// registered with AddSceneRows. A scene without rows logs the entry and does nothing more.
#pragma once

#include <functional>
#include <string>

#include "platform/object.h"

namespace pawlour {

class AllTrigger : public Component {
    PAWLOUR_COMPONENT(AllTrigger)
public:
    /// A scene's rows: what an entering collider does while that scene runs.
    using Rows = std::function<void(AllTrigger& handler, GameObject& entering)>;
    /// Registers `rows` under `scene`; returns true so that it can initialize a static.
    /// A second registration for the same scene is a programming error (asserts in debug).
    static bool AddSceneRows(std::string scene, Rows rows);

    /// The tool has done its work: removes its `dg` and its box collider.
    static void UseUpTool(GameObject& tool);
    /// Starts a 1 s local move tween of `o` to (x, y, 0), easeOutQuad.
    static void MoveTo(GameObject& o, float x, float y);

    std::string HitObjName;  ///< name of the last dress-up item that touched the pet
    int HitObjNo = 0;        ///< that name read as a number: the item's index

    void OnTriggerEnter(BoxCollider& other) override;
};

}  // namespace pawlour
