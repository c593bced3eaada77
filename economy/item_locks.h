// Item locks and their unlock popups.
//
// A locked control (a make-up option, a dress-up item, a card of the activity choice) carries
// a lock overlay as a child: a padlock picture with a `WatchAdsPopHandle`. A lock opens its
// control by enabling the control's input components, storing 1 under the lock object's own
// name in the settings and removing the overlay. Both lock components open at once when
// they are activated; a scene that wants an item to stay locked until the child has paid
// leaves the lock's component disabled, so only a watched video (or the coins) opens it.
// That holds only while adverts are on: with adverts off no video can be watched, so every
// lock opens as soon as its item is shown, as an enabled one would.
// What the child has paid for is kept: a lock whose name is stored opens when it loads.
//
// The watch popup (`WatchAdsPopUpControll`) remembers which lock it was opened for; its watch
// button (`ConsumeAbleAds`) asks the dispatcher for a rewarded video with itself as the
// callback object, and the reward ("VideoWatches") opens the remembered lock by its name.
// The coin popup's price check (`ScoreLocking`) takes the price from the wallet.
//
//     lock->OnCompleteVideoWatches();        // the parent's button, collider and dg come on
//     ScoreLocking::instance->CheckScore();  // "deduct score::30" and the wallet pays
//
// The lock, popup and price-check controllers each publish themselves in a static `instance`
// when they start; a controller that ends with its scene takes its `instance` (and the lock it
// remembers) with it, so a reward that arrives after the scene was left finds nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/object.h"
#include "common/scene_completion.h"

namespace pawlour {

/// A lock overlay: a child of the locked control, named after the item's unlock key.
class WatchAdsPopHandle : public Component {
    PAWLOUR_COMPONENT(WatchAdsPopHandle)
public:
    /// An item opened once stays open: when the lock first loads, enabled or not, it opens
    /// if 1 is stored under its name. With adverts off it opens then too, as an enabled lock.
    void Awake() override;
    /// On activation the lock opens at once.
    void OnEnable() override;

    /// Stores 1 under its own name, enables the parent's SpriteButton, box collider, UI
    /// button and dg (each where the parent has one) and removes its own object.
    void OnCompleteVideoWatches();
    /// The coin unlock: stores 1 under its own name; for the SpriteButton, the box collider
    /// and the UI button, enables the parent's one only when the lock's own object has one
    /// (dg is left alone); removes its own object and hides the activity choice's coin popup.
    void ScoreCheckingComplete();

    /// How the lock hides the coin popup of the activity choice; that scene registers it
    /// (the lock knows no scene controller). Returns true, to initialize a static.
    static bool SetCoinPopupCloser(std::function<void()> close);

private:
    static std::function<void()>& CoinPopupCloser();
    /// True while adverts are off: the first scene switched them off and no answer turned
    /// them on (a scene started on its own keeps them on, as the program starts).
    static bool OpensWithoutAdverts();
};

/// A control that removes itself once a rewarded video has been watched for it.
class RewardedVideoAdCaller : public Component {
    PAWLOUR_COMPONENT(RewardedVideoAdCaller)
public:
    /// On activation it counts as watched at once.
    void OnEnable() override;
    /// "Rewarded Ad Showed Give Reward" (a toast on Android, a log line everywhere), 1 under
    /// its own name, and its object is removed.
    void VideoWatches();
    /// Online: asks the dispatcher for a video with this object as the callback object, so
    /// that the reward comes back as VideoWatches. Offline: "No, Network Available" on Android.
    void WatchRewardedVideo();
};

/// The coin popup's price check.
class ScoreLocking : public Component, public GenericCompletionCarrier<ScoreLocking> {
    PAWLOUR_COMPONENT(ScoreLocking)
public:
    /// The price check of the loaded scene; nullptr once its scene has ended.
    static ScoreLocking* instance;

    int ScoreForLock = 0;  ///< the price in coins

    void Start() override;
    void OnDestroy() override;

    /// Total ≥ price: "deduct score::" with the price, and the wallet takes it. Otherwise
    /// "Not Enough Score Please Watch Vedio and Get more Score" (also a toast on Android)
    /// and the wallet is not called. It unlocks nothing itself.
    void CheckScore();
};

/// The watch-a-video popup of a scene, remembering which lock it was opened for.
class WatchAdsPopUpControll : public Component, public GenericCompletionCarrier<WatchAdsPopUpControll> {
    PAWLOUR_COMPONENT(WatchAdsPopUpControll)
public:
    /// The popup controller of the loaded scene; nullptr once its scene has ended.
    static WatchAdsPopUpControll* instance;
    /// The lock the popup was opened for last; it goes with the controller's scene.
    static GameObject* _refAdsPopObj;

    GameObject* WatchAdsPop = nullptr;  ///< the popup
    GameObject* UiLayer = nullptr;      ///< the layer behind it, in make-up and the activity choice
    std::vector<GameObject*> AdsObj;    ///< the scene's locks, by the number their button passes

    void Start() override;
    void OnDestroy() override;

    /// Shows the layer (in "3makeup" and "Selection"), remembers lock `ObjNo`, shows the popup.
    void WatchAdsPopOpen(int ObjNo);
    /// Hides the popup, and the layer in "3makeup" and "Selection".
    void WatchAdsPopClose();
};

/// The popup's watch button.
class ConsumeAbleAds : public Component {
    PAWLOUR_COMPONENT(ConsumeAbleAds)
public:
    /// Online: asks the dispatcher for a video with this button's object as the callback
    /// object. Offline: "No, Network Available" on Android. Whenever no video is going to
    /// play, the popup says so and then closes.
    void WatchRewardedVideo();
    /// The reward: in "Selection", "3makeup" and "4dressup", opens the scene object named
    /// like the remembered lock through its WatchAdsPopHandle; then closes the popup.
    void VideoWatches();
    /// Closes the popup through the scene's popup controller, in those three scenes only.
    void CloseAdsPopUp();

private:
    static bool VideoWillPlay();
    void AnswerNoVideo();
};

/// True when `o` is an object of the running game that has not been removed. It compares
/// addresses only, so a pointer into a scene that has been unloaded is safe to ask about.
[[nodiscard]] bool IsLiveObject(const GameObject* o);

}  // namespace pawlour
