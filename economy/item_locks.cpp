#include "economy/item_locks.h"

#include <algorithm>
#include <cassert>
#include <string>
#include <string_view>

#include "ads/ads_ids.h"
#include "ads/rewarded_video.h"
#include "economy/score_handling.h"
#include "economy/unlock_answers.h"
#include "interaction/dg.h"
#include "platform/components.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "common/music_and_toasts.h"

namespace pawlour {

ScoreLocking* ScoreLocking::instance = nullptr;
WatchAdsPopUpControll* WatchAdsPopUpControll::instance = nullptr;
GameObject* WatchAdsPopUpControll::_refAdsPopObj = nullptr;

PAWLOUR_REGISTER(WatchAdsPopHandle, c) {
    c.Op("OnCompleteVideoWatches", &WatchAdsPopHandle::OnCompleteVideoWatches);
    c.Op("ScoreCheckingComplete", &WatchAdsPopHandle::ScoreCheckingComplete);
}

PAWLOUR_REGISTER(RewardedVideoAdCaller, c) {
    c.Op("VideoWatches", &RewardedVideoAdCaller::VideoWatches);
    c.Op("WatchRewardedVideo", &RewardedVideoAdCaller::WatchRewardedVideo);
}

PAWLOUR_REGISTER(ScoreLocking, c) {
    c.Field("ScoreForLock", &ScoreLocking::ScoreForLock);
    c.Op("CheckScore", &ScoreLocking::CheckScore);
    RegisterCompletionOps(c);
}

PAWLOUR_REGISTER(WatchAdsPopUpControll, c) {
    c.Field("WatchAdsPop", &WatchAdsPopUpControll::WatchAdsPop);
    c.Field("UiLayer", &WatchAdsPopUpControll::UiLayer).Optional();  // shown in "3makeup" and "Selection" only
    // Entry 0 may stay empty: a button passes numbers from 1 (0 is no argument).
    c.Field("AdsObj", &WatchAdsPopUpControll::AdsObj).Optional().IndexedBy("WatchAdsPopOpen");
    c.Op("WatchAdsPopOpen", &WatchAdsPopUpControll::WatchAdsPopOpen);
    c.Op("WatchAdsPopClose", &WatchAdsPopUpControll::WatchAdsPopClose);
    RegisterCompletionOps(c);
}

PAWLOUR_REGISTER(ConsumeAbleAds, c) {
    c.Op("WatchRewardedVideo", &ConsumeAbleAds::WatchRewardedVideo);
    c.Op("VideoWatches", &ConsumeAbleAds::VideoWatches);
    c.Op("CloseAdsPopUp", &ConsumeAbleAds::CloseAdsPopUp);
}

namespace {

// Asks the dispatcher for a rewarded video whose reward comes back to `asker` as
// "VideoWatches". Until a dispatcher has started there is nobody to ask.
void CallRewardedAd(GameObject& asker) {
    WatchVideo::callBackObject = &asker;
    if (WatchVideo::instance) WatchVideo::instance->CallRewardedAd();
}

bool NetworkReachable() { return Runtime::Current().Services().NetworkReachable(); }

// The scenes whose popups the watch button drives.
bool InUnlockScene() {
    const std::string& scene = CurrentSceneName();
    return scene == "Selection" || scene == "3makeup" || scene == "4dressup";
}

// The scenes that show a layer behind the watch popup.
bool SceneHasPopupLayer() {
    const std::string& scene = CurrentSceneName();
    return scene == "3makeup" || scene == "Selection";
}

void StoreUnlock(const GameObject& lock) { Settings().SetInt(lock.Name(), 1); }

template <class T>
void EnableIfPresent(GameObject& o) {
    if (T* c = o.Get<T>()) c->SetEnabled(true);
}

// The coin unlock enables a control's component only when the lock carries one too.
template <class T>
void EnableIfLockHasOne(GameObject& lock, GameObject& control) {
    if (lock.Get<T>()) EnableIfPresent<T>(control);
}

}  // namespace

bool IsLiveObject(const GameObject* o) {
    if (!o || !Runtime::HasCurrent()) return false;
    const std::vector<GameObject*> live = Runtime::Current().Objects();
    if (std::find(live.begin(), live.end(), o) == live.end()) return false;
    return !o->IsRemoved();
}

// ---- WatchAdsPopHandle ---------------------------------------------------------------------

// Without this a child who paid coins or watched a video for an item would find it locked
// again the next time the scene loads.
void WatchAdsPopHandle::Awake() {
    if (Settings().GetInt(Object().Name()) == 1) OnCompleteVideoWatches();
    else if (OpensWithoutAdverts()) OnEnable();
}

// With adverts off there is no video to watch for an item, so a padlock would be one a child
// can never open: the lock then does what an enabled one does, the moment its item is shown.
bool WatchAdsPopHandle::OpensWithoutAdverts() { return !AdsIds::EnableGameAds; }

void WatchAdsPopHandle::OnEnable() { OnCompleteVideoWatches(); }

void WatchAdsPopHandle::OnCompleteVideoWatches() {
    StoreUnlock(Object());
    if (GameObject* control = Object().Parent()) {
        EnableIfPresent<SpriteButton>(*control);
        EnableIfPresent<BoxCollider>(*control);
        EnableIfPresent<UIButton>(*control);
        EnableIfPresent<dg>(*control);
    }
    Runtime::Current().Remove(Object());
}

void WatchAdsPopHandle::ScoreCheckingComplete() {
    StoreUnlock(Object());
    if (GameObject* control = Object().Parent()) {
        EnableIfLockHasOne<SpriteButton>(Object(), *control);
        EnableIfLockHasOne<BoxCollider>(Object(), *control);
        EnableIfLockHasOne<UIButton>(Object(), *control);
    }
    Runtime::Current().Remove(Object());
    if (CoinPopupCloser()) CoinPopupCloser()();
}

std::function<void()>& WatchAdsPopHandle::CoinPopupCloser() {
    static std::function<void()> close;
    return close;
}

// One scene hosts the coin popup; a second registration is a programming error.
bool WatchAdsPopHandle::SetCoinPopupCloser(std::function<void()> close) {
    assert(!CoinPopupCloser() && "the coin popup's closer is registered twice");
    CoinPopupCloser() = std::move(close);
    return true;
}

// ---- RewardedVideoAdCaller -----------------------------------------------------------------

void RewardedVideoAdCaller::OnEnable() { VideoWatches(); }

void RewardedVideoAdCaller::VideoWatches() {
    ShowToast("Rewarded Ad Showed Give Reward");
    Log::Info("Rewarded Ad Showed Give Reward");
    StoreUnlock(Object());
    Runtime::Current().Remove(Object());
}

void RewardedVideoAdCaller::WatchRewardedVideo() {
    if (NetworkReachable()) {
        CallRewardedAd(Object());
        return;
    }
    ShowToast("No, Network Available");
}

// ---- ScoreLocking --------------------------------------------------------------------------

void ScoreLocking::Start() { instance = this; }

// The price check is freed with its scene: the next scene must not reach it.
void ScoreLocking::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void ScoreLocking::CheckScore() {
    ScoreHandling* wallet = ScoreHandling::instance;
    const int total = wallet ? wallet->MainScore : 0;
    if (wallet && total >= ScoreForLock) {
        Log::Info("deduct score::" + std::to_string(ScoreForLock));
        wallet->DeductScore(ScoreForLock);
        return;
    }
    Log::Info("Not Enough Score Please Watch Vedio and Get more Score");
    ShowToast("Not Enough Score Please Watch Vedio and Get more Score");
}

// ---- WatchAdsPopUpControll -----------------------------------------------------------------

void WatchAdsPopUpControll::Start() { instance = this; }

// The popup and the locks it names end with their scene; a reward that comes back later
// must find neither.
void WatchAdsPopUpControll::OnDestroy() {
    if (instance == this) instance = nullptr;
    if (std::find(AdsObj.begin(), AdsObj.end(), _refAdsPopObj) != AdsObj.end()) _refAdsPopObj = nullptr;
}

void WatchAdsPopUpControll::WatchAdsPopOpen(int ObjNo) {
    // A button number past the scene's locks would read outside the list: say so and do
    // nothing, so that no video is watched for a lock that is not there.
    if (ObjNo < 0 || static_cast<size_t>(ObjNo) >= AdsObj.size()) {
        Log::Warning("WatchAdsPopOpen: no lock " + std::to_string(ObjNo));
        return;
    }
    if (SceneHasPopupLayer()) UiLayer->SetActive(true);
    _refAdsPopObj = AdsObj[static_cast<size_t>(ObjNo)];
    WatchAdsPop->SetActive(true);
}

void WatchAdsPopUpControll::WatchAdsPopClose() {
    WatchAdsPop->SetActive(false);
    if (SceneHasPopupLayer()) UiLayer->SetActive(false);
}

// ---- ConsumeAbleAds ------------------------------------------------------------------------

void ConsumeAbleAds::WatchRewardedVideo() {
    if (NetworkReachable()) {
        const bool playing = VideoWillPlay();
        CallRewardedAd(Object());
        if (!playing) AnswerNoVideo();
        return;
    }
    ShowToast("No, Network Available");
    AnswerNoVideo();
}

// Asked before the request, which may start a load that is not ready in time for this press.
bool ConsumeAbleAds::VideoWillPlay() { return WatchVideo::instance && WatchVideo::instance->VideoReady(); }

// A press that plays nothing says so in the popup, which closes after it; a popup without
// the note closes at once.
void ConsumeAbleAds::AnswerNoVideo() {
    GameObject* popup = Object().Parent();
    if (NoVideoNote* note = popup ? popup->Get<NoVideoNote>() : nullptr) {
        note->Tell();
        return;
    }
    CloseAdsPopUp();
}

void ConsumeAbleAds::VideoWatches() {
    GameObject* remembered = WatchAdsPopUpControll::_refAdsPopObj;
    if (InUnlockScene() && IsLiveObject(remembered)) {
        // Found by name at this moment: any lock object of that name opens.
        if (GameObject* lock = Find(remembered->Name()))
            if (auto* handle = lock->Get<WatchAdsPopHandle>()) {
                ShowLockOpening(*lock);
                handle->OnCompleteVideoWatches();
            }
    }
    CloseAdsPopUp();
}

void ConsumeAbleAds::CloseAdsPopUp() {
    if (!InUnlockScene()) return;
    if (WatchAdsPopUpControll::instance) WatchAdsPopUpControll::instance->WatchAdsPopClose();
}

}  // namespace pawlour
