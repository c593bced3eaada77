#include "scenes/dressup_scene.h"

#include "ads/rewarded_video.h"
#include "interaction/all_trigger.h"
#include "interaction/dg.h"
#include "platform/components.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/tween.h"
#include "common/scene_completion.h"
#include "common/sound_sets.h"

namespace pawlour {

DressupScene* DressupScene::instance = nullptr;

PAWLOUR_REGISTER(DressupScene, c) {
    c.Field("HairRef", &DressupScene::HairRef);
    c.Field("NaclesRef", &DressupScene::NaclesRef);
    c.Field("DressRef", &DressupScene::DressRef);
    c.Field("BagRef", &DressupScene::BagRef);
    c.Field("HairBtn", &DressupScene::HairBtn);
    c.Field("NaclesBtn", &DressupScene::NaclesBtn);
    c.Field("DressBtn", &DressupScene::DressBtn);
    c.Field("BagBtn", &DressupScene::BagBtn);
    c.Field("HairSprt", &DressupScene::HairSprt);
    c.Field("NaclesSprt", &DressupScene::NaclesSprt);
    c.Field("DressSprt", &DressupScene::DressSprt);
    c.Field("BagSprt", &DressupScene::BagSprt);
    c.Op("HairWorking", &DressupScene::HairWorking);
    c.Op("NaclseWorking", &DressupScene::NaclseWorking);
    c.Op("DressWorking", &DressupScene::DressWorking);
    c.Op("BagWorking", &DressupScene::BagWorking);
    c.Op("endscene", &DressupScene::endscene);
    c.Op("NextEffect", &DressupScene::NextEffect);
    c.Op("OnClickNext", &DressupScene::OnClickNext);
    c.Op("OnClickHome", &DressupScene::OnClickHome);
}

void DressupScene::Start() {
    instance = this;
    PlayJingle();
}

// The pet's zone must not reach a controller whose scene is gone (its memory goes with it).
void DressupScene::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// ---- The slots --------------------------------------------------------------------------

void DressupScene::HairWorking() {
    ChooseFrom(HairBtn, /*resumeTweens=*/false);
    endscene();
}

void DressupScene::NaclseWorking() { ChooseFrom(NaclesBtn, /*resumeTweens=*/false); }

void DressupScene::DressWorking() { ChooseFrom(DressBtn, /*resumeTweens=*/true); }

void DressupScene::BagWorking() { ChooseFrom(BagBtn, /*resumeTweens=*/true); }

// Button c, the one the pet's zone just read, leaves the shelf; every other button from
// index 1 on is back on it and can be dragged. Index 0 is never visited.
//
// The chosen button loses its dg and one box collider once: it is the same button in every
// pass, and a second removal would take the collider that the scene leaves it for later. Its
// dg is still being removed during the passes, so the pass that reaches it gives it none.
void DressupScene::ChooseFrom(const std::vector<GameObject*>& buttons, bool resumeTweens) {
    const AllTrigger* zone = Object().Owner().FindComponent<AllTrigger>();
    if (!zone || zone->HitObjNo < 0 || static_cast<size_t>(zone->HitObjNo) >= buttons.size()) {
        Log::Warning("the dress-up has no item button for the pet's last choice");
        return;
    }
    GameObject& chosen = *buttons[static_cast<size_t>(zone->HitObjNo)];
    bool takenOff = false;
    for (size_t i = 1; i < buttons.size(); ++i) {
        GameObject& button = *buttons[i];
        button.Need<SpriteDisplay>().SetEnabled(true);
        chosen.Need<SpriteDisplay>().SetEnabled(false);
        if (!takenOff) {
            chosen.Remove<dg>();
            chosen.Remove<BoxCollider>();
            takenOff = true;
        }
        if (&button != &chosen && !button.Get<dg>()) button.Add<dg>();
        if (resumeTweens) Tween::Resume(button);
    }
}

// ---- Completion and navigation --------------------------------------------------------

void DressupScene::endscene() { PlayCompletion(*this, kDressupCompletion); }

void DressupScene::NextEffect() { AddSwing(kDressupCompletion); }

void DressupScene::OnClickNext() { FollowNext(kDressupCompletion); }

void DressupScene::OnClickHome() {
    LoadScene("Selection");
    ShowRewardedVideoIfAny();
}

}  // namespace pawlour
