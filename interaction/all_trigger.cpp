/*
 * Logs each collider that enters and hands its object to the function registered for the running
 * scene. The two static helpers are steps such a function can call to retire a tool and to move an
 * object.
 */
#include "interaction/all_trigger.h"

#include <string>

#include "interaction/dg.h"
#include "interaction/scene_rows.h"
#include "platform/components.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/tween.h"

namespace pawlour {

PAWLOUR_REGISTER(AllTrigger, c) {
    c.Field("HitObjName", &AllTrigger::HitObjName);
    c.Field("HitObjNo", &AllTrigger::HitObjNo);
}

bool AllTrigger::AddSceneRows(std::string scene, Rows rows) {
    return SceneRows<AllTrigger, Rows>::Add(std::move(scene), std::move(rows));
}

// Every entry is logged; then the running scene's rows, picked by its exact name, run.
void AllTrigger::OnTriggerEnter(BoxCollider& other) {
    GameObject& entering = other.Object();
    Log::Info("hit is::" + entering.Name());
    if (const Rows* rows = SceneRows<AllTrigger, Rows>::Find(CurrentSceneName())) (*rows)(*this, entering);
}

void AllTrigger::UseUpTool(GameObject& tool) {
    // With `dg` gone its release code no longer runs, so letting go starts no jump back home.
    tool.Remove<dg>();
    tool.Remove<BoxCollider>();
}

void AllTrigger::MoveTo(GameObject& o, float x, float y) { Tween::LocalMove(o, {x, y, 0.f}, 1.f); }

}  // namespace pawlour
