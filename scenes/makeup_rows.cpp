// The make-up room's rows of the washing contact handler: while the blush brush's tip stays
// on a cheek, or the lipstick's tip on the lips, the colour layer grows a little on every
// physics step; once it is full the zone switches off and the tool goes back to the side.
// They reach the colour layers through `MakupScene::instance`.
#include <string>

#include "interaction/dg.h"
#include "interaction/wash_triggers.h"
#include "platform/components.h"
#include "platform/log.h"
#include "platform/tween.h"
#include "scenes/makeup_scene.h"
#include "common/sound_sets.h"

namespace pawlour {
namespace {

constexpr float kStep = 0.01f;  // colour added per physics step while a tip stays

// The running make-up controller, or nullptr with a warning: a zone must never reach a
// controller whose scene is gone.
MakupScene* RunningMakeup() {
    if (!MakupScene::instance) Log::Warning("the make-up room has no MakupScene controller");
    return MakupScene::instance;
}

// The tool above a tip, while the child may still use it. A tool that is flying back to the
// side after its colour is full has lost its `dg`; if its tip crosses the other cheek on the
// way, that must not finish the same colour a second time.
GameObject* ToolInUse(GameObject& tip) {
    GameObject* tool = tip.Parent();
    return tool && tool->Get<dg>() ? tool : nullptr;
}

// The colour is full: the tool can no longer be dragged and goes to (x, y). Unlike the other
// rooms' tools it keeps its box collider: that is what the finger presses to drag it again
// when the next shade brings it back with a new `dg` (the colouring comes from the tip).
void TakeToolAside(GameObject& tool, float x, float y) {
    tool.Remove<dg>();
    Tween::LocalMove(tool, {x, y, 0.f}, 1.f);
}

void LipsStay(WashTrigger& zone, GameObject& entering, MakupScene& makeup) {
    Log::Info("other.gameObject.name::" + entering.Name());
    const float a = AlphaOf(*makeup.RefLipStick);
    if (a <= 1.f) {
        SetWhiteAlpha(*makeup.RefLipStick, a + kStep);
        return;
    }
    GameObject* tool = ToolInUse(entering);
    if (!tool) return;
    SwitchSprite("lip-closed2ref", false);
    PlayVoice();
    zone.DisableOwnCollider();
    TakeToolAside(*tool, 9.55f, -1.369f);
}

void BlushStay(WashTrigger& zone, GameObject& entering, MakupScene& makeup) {
    const float a = AlphaOf(*makeup.RefBlush);
    if (a <= 1.f) {
        Log::Info("other.gameObject.name::" + entering.Name());
        SetWhiteAlpha(*makeup.RefBlush, a + kStep);
        return;
    }
    GameObject* tool = ToolInUse(entering);
    if (!tool) return;
    zone.DisableOwnCollider();
    TakeToolAside(*tool, 8.13f, -1.11f);
    PlayVoice();
}

// By the tag of the object staying in the zone: the lipstick's tip or the brush's tip.
void MakeupStay(WashTrigger& zone, GameObject& entering) {
    const std::string& tag = entering.Tag();
    if (tag != "lips" && tag != "blush") return;
    MakupScene* makeup = RunningMakeup();
    if (!makeup) return;
    if (tag == "lips") LipsStay(zone, entering, *makeup);
    if (tag == "blush") BlushStay(zone, entering, *makeup);
}

const bool kMakeupWashRows = WashTrigger::AddSceneRows("3makeup", {.enter = {}, .stay = &MakeupStay});

}  // namespace
}  // namespace pawlour
