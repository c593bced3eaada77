/*
 * Plays rewarded videos from two networks and turns a completed one into a message to the object
 * that asked. A watch button's call goes from the dispatcher to the manager, and on to the second
 * network when the primary has nothing loaded; both reward paths meet in RewardCallbackObject. The
 * manager is found through a static pointer set in its Start, so a call made before then plays
 * nothing. Network callbacks can outlast the component that made them, so each carries a weak
 * pointer that expires with it.
 */
#include "ads/rewarded_video.h"

#include <sstream>

#include "ads/ads_ids.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/services.h"
#include "common/music_and_toasts.h"

namespace pawlour {

PAWLOUR_REGISTER(AdmobIntilization, c) {
    c.Op("RequestRewardBasedVideo", &AdmobIntilization::RequestRewardBasedVideo);
    c.Op("ShowRewardedAds", &AdmobIntilization::ShowRewardedAds);
}

PAWLOUR_REGISTER(WatchVideo, c) { c.Op("CallRewardedAd", &WatchVideo::CallRewardedAd); }

namespace {

// A double as the reward amount is written: 1, 2.5, 10.
std::string Amount(double amount) {
    std::ostringstream out;
    // Default stream formatting keeps six significant digits, so 1234567 would read 1.23457e+06.
    out << amount;
    return out.str();
}

void RewardCallbackObject() {
    // The receiver is looked up when the reward arrives, not when the video starts, so an object
    // that records itself in between gets the message.
    if (GameObject* asked = WatchVideo::callBackObject.Get()) asked->SendMessage("VideoWatches");
}

}  // namespace

// ---- AdmobIntilization ------------------------------------------------------------------

void AdmobIntilization::Start() { StartSequence(StartUp(), "StartUp"); }

// The next manager takes the place of one that is gone. The video object belongs to the
// game's services, which end with the game: a later game asks for its own.
void AdmobIntilization::OnDestroy() {
    // A manager that has been replaced leaves the statics alone, because they now serve its
    // successor.
    if (_instance != this) return;
    _instance = nullptr;
    rewardBasedVideo = nullptr;
}

Sequence AdmobIntilization::StartUp() {
    // Set before the wait, so callers find the manager during that second; they see no loaded
    // video, because nothing has been requested yet.
    _instance = this;
    co_await Wait(1.f);
    // The switch is read after the wait, so a change made during that second still counts.
    if (AdsIds::EnableGameAds) RequestRewardBasedVideo();
}

void AdmobIntilization::RequestRewardBasedVideo() {
    rewardBasedVideo = &Runtime::Current().Services().PrimaryAds();
    RewardBasedVideoAd& video = *rewardBasedVideo;
    // Each handler runs only while this manager lives (the subscriptions outlive it).
    auto live = [this, alive = std::weak_ptr<int>(alive_)](auto handler) {
        return [this, alive, handler](auto&&... args) {
            // The weak pointer is tested before the raw pointer is used; the other order would
            // call into a destroyed manager.
            if (!alive.expired()) (this->*handler)(args...);
        };
    };
    // The handlers are attached before LoadAd, so a notification raised during the load is not
    // missed.
    video.OnAdLoaded += live(&AdmobIntilization::HandleRewardBasedVideoLoaded);
    video.OnAdFailedToLoad += live(&AdmobIntilization::HandleRewardBasedVideoFailedToLoad);
    video.OnAdOpening += live(&AdmobIntilization::HandleRewardBasedVideoOpened);
    video.OnAdStarted += live(&AdmobIntilization::HandleRewardBasedVideoStarted);
    video.OnAdRewarded += live(&AdmobIntilization::HandleRewardBasedVideoRewarded);
    video.OnAdClosed += live(&AdmobIntilization::HandleRewardBasedVideoClosed);
    video.OnAdLeavingApplication += live(&AdmobIntilization::HandleRewardBasedVideoLeftApplication);
    const AdRequest request;  // no keywords, no test devices, no extras
    video.LoadAd(request, AdsIds::admobReward);
}

void AdmobIntilization::ShowRewardedAds() {
    if (!AdsIds::EnableGameAds || !rewardBasedVideo) return;
    rewardBasedVideo->Show();
}

bool AdmobIntilization::HasRewardedAvaiable() const { return rewardBasedVideo && rewardBasedVideo->IsLoaded(); }

void AdmobIntilization::HandleRewardBasedVideoLoaded() { Log::Info("HandleRewardBasedVideoLoaded event received"); }

void AdmobIntilization::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
    Log::Info("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}

void AdmobIntilization::HandleRewardBasedVideoOpened() { Log::Info("HandleRewardBasedVideoOpened event received"); }

void AdmobIntilization::HandleRewardBasedVideoStarted() { Log::Info("HandleRewardBasedVideoStarted event received"); }

void AdmobIntilization::HandleRewardBasedVideoRewarded(const AdReward& reward) {
    // The message carries no amount: the network's figure goes to the log only, and the receiver
    // decides what a video is worth.
    RewardCallbackObject();
    ShowToast("Rewarded Ad Showed Give Reward");
    Log::Info("HandleRewardBasedVideoRewarded event received for " + Amount(reward.Amount) + " " + reward.Type);
}

void AdmobIntilization::HandleRewardBasedVideoClosed() {
    ShowToast("Rewarded Ad Showed Give Reward");
    Log::Info("HandleRewardBasedVideoClosed event received");
}

void AdmobIntilization::HandleRewardBasedVideoLeftApplication() {
    Log::Info("HandleRewardBasedVideoLeftApplication event received");
}

// ---- WatchVideo -------------------------------------------------------------------------

void WatchVideo::Start() { instance = this; }

void WatchVideo::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void WatchVideo::CallRewardedAd() {
    if (!AdsIds::EnableGameAds) return;
    OutsideServices& services = Runtime::Current().Services();
    if (!services.NetworkReachable()) {
        ShowToast("Sorry,No Internet Connection");
        return;
    }
    AdmobIntilization* manager = AdmobIntilization::_instance;
    if (!manager) return;  // no manager has started yet: nothing to ask
    // A loaded primary video ends the call here, without a new request and without asking the
    // second network.
    if (manager->HasRewardedAvaiable()) {
        manager->ShowRewardedAds();
        return;
    }
    // This call does not look at the outcome of the load and goes straight on to the second
    // network. If that is not ready either, nothing plays this time.
    manager->RequestRewardBasedVideo();  // a new load for next time
    VideoNetwork& second = services.SecondAds();
    if (second.IsReady("rewardedVideo"))
        second.Show("rewardedVideo", [this, alive = std::weak_ptr<int>(alive_)](VideoNetwork::ShowResult result) {
            if (!alive.expired()) AdCallbackhanler(result);
        });
}

// Repeats the conditions of CallRewardedAd without its effects: no toast, no load, no video. A
// change to the conditions there has to be made here too, or a button will promise a video that
// does not play.
bool WatchVideo::VideoReady() const {
    if (!AdsIds::EnableGameAds) return false;
    OutsideServices& services = Runtime::Current().Services();
    if (!services.NetworkReachable()) return false;
    const AdmobIntilization* manager = AdmobIntilization::_instance;
    if (!manager) return false;
    return manager->HasRewardedAvaiable() || services.SecondAds().IsReady("rewardedVideo");
}

void WatchVideo::AdCallbackhanler(VideoNetwork::ShowResult result) {
    switch (result) {
        case VideoNetwork::ShowResult::Failed: Log::Info("Ad failed"); break;
        case VideoNetwork::ShowResult::Skipped: Log::Info("Ad Skipped"); break;
        // Only a video watched to its end earns the reward; a skipped or failed one is just
        // logged.
        case VideoNetwork::ShowResult::Finished:
            Log::Info("Ad Finished. Rewarding player...");
            RewardCallbackObject();
            break;
    }
}

// ---- home buttons -----------------------------------------------------------------------

void ShowRewardedVideoIfAny() {
    // Goes straight to the primary network: no fallback, no toast and no new load.
    if (AdmobIntilization::_instance) AdmobIntilization::_instance->ShowRewardedAds();
}

}  // namespace pawlour
