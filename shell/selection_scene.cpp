/*
 * Answers the buttons of the selection scene: they load an activity, go home, open a link through
 * the parental gate, or show and hide the two pop-ups. The scene data reaches these methods
 * through the operation names registered here. ScorePopOpen leaves the chosen locked item in a
 * static pointer, and Start publishes the running controller in another.
 */
#include "shell/selection_scene.h"

#include "ads/rewarded_video.h"
#include "platform/components.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "common/parental_gate.h"
#include "common/scene_completion.h"

namespace pawlour {

SelectionScene* SelectionScene::instance = nullptr;
GameObject* SelectionScene::_refAdsPopObj = nullptr;

PAWLOUR_REGISTER(SelectionScene, c) {
    c.Field("ScorePopUp", &SelectionScene::ScorePopUp);
    c.Field("WatchAdsPop", &SelectionScene::WatchAdsPop);
    // Entry 0 may stay empty: a button passes numbers from 1 (0 is no argument).
    c.Field("AdsObj", &SelectionScene::AdsObj).Optional().IndexedBy("ScorePopOpen");
    c.Op("selection", &SelectionScene::selection);
    c.Op("OnClickNext", &SelectionScene::OnClickNext);
    c.Op("home", &SelectionScene::home);
    c.Op("OpenURL", &SelectionScene::OpenURL);
    c.Op("ScorePopOpen", &SelectionScene::ScorePopOpen);
    c.Op("ScorePopClose", &SelectionScene::ScorePopClose);
    c.Op("WatchAdsPopOpenForCoin", &SelectionScene::WatchAdsPopOpenForCoin);
    c.Op("WatchAdsPopClose", &SelectionScene::WatchAdsPopClose);
    c.Op("endscene", &SelectionScene::endscene);
    c.Op("NextEffect", &SelectionScene::NextEffect);
}

void SelectionScene::Start() {
    instance = this;
    // The number drawn completes the sound's name, so a draw of 7 plays "random7".
    PlaySound("random" + std::to_string(RandomRange(1, 15)));
}

void SelectionScene::selection(int no) {
    switch (no) {
        case 1: LoadScene("1bathing"); break;
        case 2: LoadScene("2spa"); break;
        case 3: LoadScene("3makeup"); break;
        case 4: LoadScene("4dressup"); break;
        default: break;
    }
}

void SelectionScene::OnClickNext(int no) {
    // The choice is stored before the load is requested, so it is in place for whatever the load
    // sets off.
    SelectedFlaver = no;
    LoadScene("Shapes");
}

void SelectionScene::home() {
    LoadScene("MainMenu");
    ShowRewardedVideoIfAny();
}

void SelectionScene::OpenURL(std::string url) { OpenThroughParentalGate(std::move(url)); }

// A button number past the locked items would read outside the list: say so and do nothing.
void SelectionScene::ScorePopOpen(int ObjNo) {
    // With three entries, 0 to 2 pass while -1 and 3 are refused; a refusal leaves the earlier
    // item and the pop-up as they were.
    if (ObjNo < 0 || static_cast<size_t>(ObjNo) >= AdsObj.size()) {
        Log::Warning("ScorePopOpen: no locked item " + std::to_string(ObjNo));
        return;
    }
    // The item is remembered before the pop-up shows. Entry 0 may be empty, so the pointer can be
    // null after a call with 0.
    _refAdsPopObj = AdsObj[static_cast<size_t>(ObjNo)];
    ScorePopUp->SetActive(true);
}

void SelectionScene::ScorePopClose() { ScorePopUp->SetActive(false); }
void SelectionScene::WatchAdsPopOpenForCoin() { WatchAdsPop->SetActive(true); }
void SelectionScene::WatchAdsPopClose() { WatchAdsPop->SetActive(false); }

// This and NextEffect use the same variant, so the button moved here is the one that later swings.
void SelectionScene::endscene() { PlayCompletion(*this, kGenericCompletion); }
void SelectionScene::NextEffect() { AddSwing(kGenericCompletion); }

}  // namespace pawlour
