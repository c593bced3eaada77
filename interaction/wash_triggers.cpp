/*
 * Passes contacts on to the rows registered for the running scene, looked up by name at each
 * contact, so a scene without rows gets at most a log line. The other methods are steps for those
 * rows to end a tool's use: switch the zone off, take dragging and collider from the tool, and
 * send it away with a tween. No progress is kept here.
 */
#include "interaction/wash_triggers.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "interaction/dg.h"
#include "interaction/game_manager.h"
#include "interaction/scene_rows.h"
#include "effects/looping_tweens.h"
#include "platform/components.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/tween.h"
#include "common/sound_sets.h"

namespace pawlour {

// ---- WashTrigger -----------------------------------------------------------------------

namespace {
// The running scene's rows, or nullptr. Looked up on every physics step: no allocation.
const WashTrigger::Rows* RowsOfRunningScene() {
    return SceneRows<WashTrigger, WashTrigger::Rows>::Find(CurrentSceneName());
}
}  // namespace

PAWLOUR_REGISTER_PLAIN(WashTrigger);

bool WashTrigger::AddSceneRows(std::string scene, Rows rows) {
    return SceneRows<WashTrigger, Rows>::Add(std::move(scene), std::move(rows));
}

void WashTrigger::OnTriggerEnter(BoxCollider& other) {
    GameObject& entering = other.Object();
    Log::Info("Cocumber hit is::" + entering.Name());
    // Either function may be empty, and calling an empty std::function throws, so the member is
    // tested as well as the rows.
    if (const Rows* rows = RowsOfRunningScene(); rows && rows->enter) rows->enter(*this, entering);
}

void WashTrigger::OnTriggerStay(BoxCollider& other) {
    if (const Rows* rows = RowsOfRunningScene(); rows && rows->stay) rows->stay(*this, other.Object());
}

void WashTrigger::DisableOwnCollider() { Object().Need<BoxCollider>().SetEnabled(false); }

void WashTrigger::FinishTheShower(GameObject& shower) {
    DisableOwnCollider();
    shower.Need<SpriteDisplay>().SetEnabled(false);
    // The first child is the idle look, the second carries the spray.
    if (shower.ChildCount() > 1) {
        // Index 1 is read, so both children must exist: with one or none, neither is touched and
        // the steps after the warning still run.
        shower.Child(0).Need<SpriteDisplay>().SetEnabled(true);
        shower.Child(1).Need<ParticleSystem>().Stop();
    } else {
        Log::Warning("the shower " + shower.Name() + " lacks its idle look and its spray");
    }
    shower.Remove<dg>();
    shower.Remove<BoxCollider>();
    Tween::Remove(shower);
    shower.Remove<NewRotate>();
    Tween::LocalMove(shower, {4.65f, 0.87f, 0.f}, 1.f);
}

// Does for the eyes and the sound what the release code of `dg` would have done; once
// FinishTheShower has removed `dg`, that code no longer runs.
void WashTrigger::CalmThePet() {
    SwitchSprite("closeeye", false);
    StopSound("showersnd");
}

void WashTrigger::TakeToolAway(GameObject& entering, float x, float y) {
    // The entering object is only the tip; `dg` and the collider removed below belong to its
    // parent. Without a parent, nothing is changed.
    GameObject* tool = entering.Parent();
    if (!tool) {
        Log::Warning("the make-up tip " + entering.Name() + " has no tool above it");
        return;
    }
    tool->Remove<dg>();
    tool->Remove<BoxCollider>();
    Tween::LocalMove(*tool, {x, y, 0.f}, 1.f);
}

// ---- ShampoBubbleTrigger ---------------------------------------------------------------

PAWLOUR_REGISTER_PLAIN(ShampoBubbleTrigger);

bool ShampoBubbleTrigger::AddSceneRows(std::string scene, Rows rows) {
    return SceneRows<ShampoBubbleTrigger, Rows>::Add(std::move(scene), std::move(rows));
}

void ShampoBubbleTrigger::OnTriggerEnter(BoxCollider& other) {
    Log::Info("hit is::" + other.Object().Tag());
    if (const Rows* rows = SceneRows<ShampoBubbleTrigger, Rows>::Find(CurrentSceneName())) (*rows)(*this, other);
}

}  // namespace pawlour
