// Advert networks, shaped as the rewarded-video components need them.
//
// The primary network has one rewarded-video object per process (RewardBasedVideoAd): it
// loads a video for an ad unit, says whether one is loaded, shows it, and tells its
// subscribers what happens through seven notifications. Subscriptions are never removed: a
// handler subscribed twice runs twice. The second network (VideoNetwork) is started with a
// game id, says whether a placement is ready, and shows it with a result callback.
//
// Every notification and result reaches the game on the main thread, at a frame's start
// (OutsideServices::FrameStart), never inside the call that caused it.
//
// On desktop both networks are simulated (platform/simulated_adverts.h) and behave as the
// services file says; an Android build gives the real SDKs behind the same interfaces.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace pawlour {

/// A notification: handlers run in the order they were added; none is ever removed.
template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;
    /// Adds `handler`; adding the same one again makes it run twice.
    void operator+=(Handler handler) { handlers_.push_back(std::move(handler)); }
    /// Runs every handler (also those a handler adds meanwhile, after the others).
    void Fire(Args... args) {
        for (size_t i = 0; i < handlers_.size(); ++i) handlers_[i](args...);
    }
    [[nodiscard]] size_t Count() const { return handlers_.size(); }

private:
    std::vector<Handler> handlers_;
};

/// What a rewarded video gives.
struct AdReward {
    double Amount = 0.0;
    std::string Type;
};

/// An ad request: this game asks with no keywords, test devices or extras.
struct AdRequest {};

/// The primary network's rewarded-video object.
class RewardBasedVideoAd {
public:
    virtual ~RewardBasedVideoAd() = default;
    /// Starts loading a video for `adUnitId`; loaded or failed-to-load follows.
    virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
    /// True while a loaded video waits to be shown.
    [[nodiscard]] virtual bool IsLoaded() const = 0;
    /// Shows the loaded video; with none loaded nothing happens.
    virtual void Show() = 0;

    AdEvent<> OnAdLoaded;
    AdEvent<const std::string&> OnAdFailedToLoad;  ///< the network's message
    AdEvent<> OnAdOpening;
    AdEvent<> OnAdStarted;
    AdEvent<const AdReward&> OnAdRewarded;
    AdEvent<> OnAdClosed;
    AdEvent<> OnAdLeavingApplication;
};

/// The second network.
class VideoNetwork {
public:
    enum class ShowResult { Failed, Skipped, Finished };
    virtual ~VideoNetwork() = default;
    /// Starts the network's SDK for the game `gameId`.
    virtual void Initialize(const std::string& gameId) = 0;
    /// True when `placement` has a video ready to show.
    [[nodiscard]] virtual bool IsReady(const std::string& placement) const = 0;
    /// Shows `placement`; `done` gets the result.
    virtual void Show(const std::string& placement, std::function<void(ShowResult)> done) = 0;
};

}  // namespace pawlour
