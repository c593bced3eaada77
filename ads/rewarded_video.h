// Rewarded video: the primary network's manager and the dispatcher that falls back to the
// second network.
//
// `AdmobIntilization` loads a rewarded video (a second after it starts, when adverts are on),
// shows it on request, and turns the network's seven notifications into log lines, toasts
// and the reward: the operation "VideoWatches" invoked by name on `WatchVideo.callBackObject`.
// Every load request subscribes its seven handlers again, so after k requests each
// notification runs its handler k times.
//
// `WatchVideo.CallRewardedAd` is what a watch button calls (after recording itself as the
// callback object): it checks the switch and the network, shows a loaded primary video, or
// asks for a new one and shows the second network's "rewardedVideo" placement if it is ready.
//
// Both live on the advert configuration's object, which survives scene loads; callers in
// any scene reach them through `_instance` and `instance`.
#pragma once

#include <memory>
#include <string>

#include "platform/adverts.h"
#include "platform/object.h"
#include "platform/object_ref.h"
#include "platform/sequence.h"

namespace pawlour {

class AdmobIntilization : public Component {
    PAWLOUR_COMPONENT(AdmobIntilization)
public:
    /// The primary network's rewarded-video object; nullptr before the first request.
    static inline RewardBasedVideoAd* rewardBasedVideo = nullptr;
    /// The running manager; set when it starts.
    static inline AdmobIntilization* _instance = nullptr;

    void Start() override;
    void OnDestroy() override;
    /// Sets `_instance`, waits 1 s, and requests a video when adverts are on.
    Sequence StartUp();
    /// Subscribes the seven handlers (again) and loads a video for AdsIds.admobReward.
    void RequestRewardBasedVideo();
    /// Shows the video when adverts are on; does not look whether one is loaded. Virtual so
    /// that a test can stand a recording manager in `_instance`.
    virtual void ShowRewardedAds();
    /// Whether a loaded video waits; false before the first request.
    [[nodiscard]] bool HasRewardedAvaiable() const;

    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const std::string& message);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoRewarded(const AdReward& reward);
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoLeftApplication();

private:
    /// The subscriptions last for the process; this lets them skip a manager that is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

class WatchVideo : public Component {
    PAWLOUR_COMPONENT(WatchVideo)
public:
    /// The object that asked for the last video; "VideoWatches" goes to it while it lives.
    static inline ObjectRef callBackObject;
    /// The dispatcher; set when it starts.
    static inline WatchVideo* instance = nullptr;

    void Start() override;
    void OnDestroy() override;
    /// Shows a rewarded video from whichever network has one (see the opening comment).
    void CallRewardedAd();
    /// Whether CallRewardedAd would show a video now: adverts on, the network reachable, a
    /// manager running, and a primary video loaded or the second network's placement ready.
    /// A watch button asks first, so that it can say when nothing is going to play.
    [[nodiscard]] bool VideoReady() const;
    /// The second network's result.
    void AdCallbackhanler(VideoNetwork::ShowResult result);

private:
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

/// Asks the shared manager, if there is one, to show a rewarded video (the home buttons).
void ShowRewardedVideoIfAny();

}  // namespace pawlour
