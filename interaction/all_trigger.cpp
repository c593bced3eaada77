#include "interaction/all_trigger.h"

#include <string>

#include "interaction/dg.h"
#include "platform/components.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/tween.h"
#include "shell/sound_sets.h"
#include "scenes/bath_scene.h"

namespace pawlour {

PAWLOUR_REGISTER(AllTrigger, c) {
    c.Field("HitObjName", &AllTrigger::HitObjName);
    c.Field("HitObjNo", &AllTrigger::HitObjNo);
}

// Every entry is logged; then each scene's rows are tested in turn.
void AllTrigger::OnTriggerEnter(BoxCollider& other) {
    GameObject& entering = other.Object();
    Log::Info("hit is::" + entering.Name());
    if (CurrentSceneName() == "1bathing") BathEntry(entering);
}

// The tool has done its work: it can no longer be dragged or touch anything.
void AllTrigger::UseUpTool(GameObject& tool) {
    tool.Remove<dg>();
    tool.Remove<BoxCollider>();
}

void AllTrigger::MoveTo(GameObject& o, float x, float y) { Tween::LocalMove(o, {x, y, 0.f}, 1.f); }

void AllTrigger::BathEntry(GameObject& entering) {
    if (!BathScene::instance) {
        Log::Warning("the bath has no BathScene controller");
        return;
    }
    BathScene& bath = *BathScene::instance;
    const std::string& tag = entering.Tag();
    if (tag == "shampo") {
        MoveTo(entering, -0.58f, 3.15f);
        SwitchSprite("ind2", false);
        UseUpTool(entering);
        StartSequence(bath.ShampoWorking(), "ShampoWorking");
    } else if (tag == "sponch") {
        StartSequence(bath.ShampoWorking(), "ShampoWorking");
    } else if (tag == "toy1") {
        bath.RefToy1->SetActive(true);
        SwitchSprite("indtoy1", false);
        entering.SetActive(false);
        bath.RefHand->SetActive(false);
        UseUpTool(entering);
        PlayVoice();
        PlaySound("laughter");
        bath.AddDgShampoo();
    } else if (tag == "toy2") {
        PlaySound("toyduck");
        UseUpTool(entering);
        MoveTo(entering, 0.57f, -0.3f);
        entering.Need<SpriteDisplay>().sortingOrder = 11;
        SwitchSprite("indtoy2", false);
        PlayVoice();
        bath.AddDgSoap();
    } else if (tag == "soap") {
        const float a = AlphaOf(*bath.SoapMask);
        if (a <= 1.f) {
            SetWhiteAlpha(*bath.SoapMask, a + 0.1f);
            PlaySound("rub");
        } else {
            StartSequence(bath.SoapWorking(), "SoapWorking");
            UseUpTool(entering);
            MoveTo(entering, 4.872f, 0.278f);
        }
    } else if (tag == "towl") {
        const float a = AlphaOf(*bath.DropFace);
        if (a >= 0.f) {
            SetWhiteAlpha(*bath.DropFace, a - 0.1f);
            SetWhiteAlpha(*bath.DropHair, AlphaOf(*bath.DropHair) - 0.1f);
            PlaySound("towel");
        } else {
            PlayVoice();
            SwitchSprite("ind2", false);
            bath.endscene();
            UseUpTool(entering);
            MoveTo(entering, 1.436f, 2.59f);
        }
    }
}

}  // namespace pawlour
