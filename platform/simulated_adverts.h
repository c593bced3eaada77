// The advert networks of desktop builds: simulated, as the services file says, and drawn by
// the game itself.
//
// The primary network loads a video after `load_delay_seconds` of real time, or fails with
// `fail_message`. Showing it puts a full-window overlay over the game: a dimmed backdrop, the
// "video" (a picture with a countdown of `video_seconds`), and a close button in the top
// right corner. While it shows, the game's time stands still (time scale 0, restored on
// close) and presses go to the overlay, whose backdrop covers the whole window. Notifications,
// in order: opening and started at the frame after Show; rewarded when the countdown ends;
// closed at the frame after the close button is pressed (also early: then without reward);
// leaving the application when the video picture itself is pressed.
//
// The second network answers IsReady("rewardedVideo") with `ready`. A show of a ready
// placement puts up an overlay of its own, as the primary's, with a countdown of its own
// `video_seconds` and a close button in the same corner; the game stands still meanwhile.
// Closed after the countdown, the show ends with `result`; closed before it, Skipped. A
// show that cannot play (not ready, or `result` Failed) puts nothing up and ends Failed.
// Each result is delivered at the frame start after the close.
//
// Everything counts in the runtime's frames (its real-time clock), so a headless run with
// the same input replays the same overlay in the same frames.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "platform/adverts.h"
#include "platform/service_settings.h"

namespace pawlour {

class Runtime;
class GameObject;

class SimulatedRewardedVideo final : public RewardBasedVideoAd {
public:
    explicit SimulatedRewardedVideo(SimulatedPrimaryNetwork behaviour) : behaviour_(std::move(behaviour)) {}

    void LoadAd(const AdRequest& request, const std::string& adUnitId) override;
    [[nodiscard]] bool IsLoaded() const override { return state_ == State::Loaded; }
    void Show() override;

    /// Frame start: notifications due, the load timer, the countdown.
    void FrameStart(Runtime& rt);
    /// The close button was pressed.
    void Close();
    /// The video picture was pressed.
    void PressVideo();
    /// True while the overlay shows.
    [[nodiscard]] bool Showing() const { return state_ == State::Showing; }
    /// How many loads were asked for.
    [[nodiscard]] int LoadRequests() const { return loadRequests_; }
    /// The ad unit of the last load.
    [[nodiscard]] const std::string& LastAdUnit() const { return lastAdUnit_; }

    /// Where the overlay's close button and video picture are, in world units.
    static constexpr float kCloseX = 7.9f, kCloseY = 4.1f;
    static constexpr float kVideoX = 0.f, kVideoY = -0.2f;

private:
    enum class State { Idle, Loading, Loaded, Showing };
    void BuildOverlay(Runtime& rt);
    void RemoveOverlay(Runtime& rt);
    void Later(std::function<void()> notification) { due_.push_back(std::move(notification)); }

    SimulatedPrimaryNetwork behaviour_;
    State state_ = State::Idle;
    double now_ = 0.0;          ///< real time of the last frame start
    double loadDoneAt_ = 0.0;   ///< when the load under way ends
    double shownAt_ = 0.0;      ///< when the overlay went up
    bool rewarded_ = false;     ///< the countdown of the showing video has ended
    float savedTimeScale_ = 1.f;
    GameObject* overlay_ = nullptr;
    std::deque<std::function<void()>> due_;  ///< notifications for the next frame start
    int loadRequests_ = 0;
    std::string lastAdUnit_;
};

class SimulatedVideoNetwork final : public VideoNetwork {
public:
    explicit SimulatedVideoNetwork(SimulatedSecondNetwork behaviour) : behaviour_(std::move(behaviour)) {}

    void Initialize(const std::string& gameId) override;
    [[nodiscard]] bool IsReady(const std::string& placement) const override;
    void Show(const std::string& placement, std::function<void(ShowResult)> done) override;

    /// Frame start: the results due, the countdown.
    void FrameStart(Runtime& rt);
    /// The close button was pressed.
    void Close();
    /// True while its overlay shows.
    [[nodiscard]] bool Showing() const { return overlay_ != nullptr; }
    /// How many times the SDK was started, and with which game id last.
    [[nodiscard]] int Initializations() const { return initializations_; }
    [[nodiscard]] const std::string& GameId() const { return gameId_; }

private:
    SimulatedSecondNetwork behaviour_;
    std::deque<std::function<void()>> due_;
    std::function<void(ShowResult)> done_;  ///< the result callback of the showing video
    GameObject* overlay_ = nullptr;
    double shownAt_ = 0.0;
    bool ended_ = false;   ///< the countdown of the showing video has ended
    float savedTimeScale_ = 1.f;
    int initializations_ = 0;
    std::string gameId_;
};

}  // namespace pawlour
