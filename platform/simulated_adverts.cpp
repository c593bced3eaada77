#include "platform/simulated_adverts.h"

#include <cmath>

#include "platform/assets.h"
#include "platform/components.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/runtime.h"

namespace pawlour {

/// A pressable part of the advert overlay: a press runs `onPress`.
class AdOverlayPress : public Component {
    PAWLOUR_COMPONENT(AdOverlayPress)
public:
    std::function<void()> onPress;  ///< nothing for the backdrop, which only takes presses
    void OnPointerDown() override {
        if (onPress) onPress();
    }
};

PAWLOUR_REGISTER(AdOverlayPress, c) { (void)c; }

namespace {

// The overlay draws above everything a scene uses.
constexpr int kBackdropOrder = 1000, kVideoOrder = 1001, kTextOrder = 1002, kCloseOrder = 1003;

GameObject& Part(Runtime& rt, GameObject* parent, const char* name, const char* sprite, int order, Vec2 at,
                 Vec2 pressable = {0.f, 0.f}) {
    GameObject& o = rt.Create(name, parent);
    o.SetLocalPosition({at.x, at.y, 0.f});
    auto& display = o.Add<SpriteDisplay>();
    display.sprite = rt.AssetLibrary().FindSprite(sprite);
    display.sortingOrder = order;
    if (pressable.x > 0.f) {
        auto& box = o.Add<BoxCollider>();
        box.size = {pressable.x, pressable.y, 1.f};
        box.isTrigger = false;  // pressed, never touched by a tool
        o.Add<AdOverlayPress>();
    }
    return o;
}

SpriteTextMesh& Text(Runtime& rt, GameObject* parent, const char* name, Vec2 at, float size) {
    GameObject& o = rt.Create(name, parent);
    o.SetLocalPosition({at.x, at.y, 0.f});
    auto& text = o.Add<SpriteTextMesh>();
    text.size = size;
    text.color = Color{1.f, 1.f, 1.f, 1.f};
    text.sortingOrder = kTextOrder;
    return text;
}

std::string SecondsLeft(double left) { return std::to_string(static_cast<int>(std::ceil(std::max(0.0, left)))); }

// The overlay both networks show: the dimmed backdrop that takes every press, the video
// picture, the close button, the countdown and the label. It is kept across scene loads: a
// home button asks for its scene and the video in one press.
GameObject& VideoOverlay(Runtime& rt, const char* name, double seconds, std::function<void()> close,
                         std::function<void()> pressVideo) {
    using Ads = SimulatedRewardedVideo;
    GameObject& root = Part(rt, nullptr, name, "ads-backdrop", kBackdropOrder, {0.f, 0.f}, {17.8f, 10.f});
    rt.KeepAcrossLoads(root);
    Part(rt, &root, "AdVideo", "ads-video", kVideoOrder, {Ads::kVideoX, Ads::kVideoY}, {10.f, 5.6f})
        .Need<AdOverlayPress>()
        .onPress = std::move(pressVideo);
    Part(rt, &root, "AdClose", "ads-close", kCloseOrder, {Ads::kCloseX, Ads::kCloseY}, {1.1f, 1.1f})
        .Need<AdOverlayPress>()
        .onPress = std::move(close);
    Text(rt, &root, "AdCountdown", {Ads::kCloseX - 1.2f, Ads::kCloseY}, 0.45f).text = SecondsLeft(seconds);
    Text(rt, &root, "AdLabel", {0.f, -3.8f}, 0.35f).text = "Rewarded video";
    return root;
}

// The countdown of a showing overlay; true once it has reached its end.
bool CountDown(GameObject& overlay, double left) {
    if (GameObject* count = overlay.FindChild("AdCountdown"))
        count->Need<SpriteTextMesh>().text = left > 0 ? SecondsLeft(left) : "";
    return left <= 1e-9;
}

void SayRewardEarned(GameObject& overlay) {
    if (GameObject* label = overlay.FindChild("AdLabel"))
        label->Need<SpriteTextMesh>().text = "Reward earned! Close the video";
}

}  // namespace

// ---- primary network ----------------------------------------------------------------------

// A load while one is under way or a video waits changes nothing but the count.
void SimulatedRewardedVideo::LoadAd(const AdRequest&, const std::string& adUnitId) {
    ++loadRequests_;
    lastAdUnit_ = adUnitId;
    if (state_ != State::Idle) return;
    state_ = State::Loading;
    loadDoneAt_ = Runtime::Current().Time().realtime + behaviour_.loadDelaySeconds;
}

void SimulatedRewardedVideo::Show() {
    if (state_ != State::Loaded) return;
    Runtime& rt = Runtime::Current();
    state_ = State::Showing;
    shownAt_ = rt.Time().realtime;
    rewarded_ = false;
    savedTimeScale_ = rt.Time().timeScale;
    rt.Time().timeScale = 0.f;  // the game stands still behind the video
    BuildOverlay(rt);
    Later([this] { OnAdOpening.Fire(); });
    Later([this] { OnAdStarted.Fire(); });
}

void SimulatedRewardedVideo::FrameStart(Runtime& rt) {
    now_ = rt.Time().realtime;
    // Only what was due before this frame: a handler's own request waits for the next one.
    for (size_t n = due_.size(); n > 0; --n) {
        auto notification = std::move(due_.front());
        due_.pop_front();
        notification();
    }
    if (state_ == State::Loading && now_ + 1e-9 >= loadDoneAt_) {
        if (behaviour_.failMessage.empty()) {
            state_ = State::Loaded;
            OnAdLoaded.Fire();
        } else {
            state_ = State::Idle;
            OnAdFailedToLoad.Fire(behaviour_.failMessage);
        }
    }
    if (state_ == State::Showing && overlay_) {
        if (CountDown(*overlay_, behaviour_.videoSeconds - (now_ - shownAt_)) && !rewarded_) {
            rewarded_ = true;
            SayRewardEarned(*overlay_);
            OnAdRewarded.Fire(AdReward{behaviour_.rewardAmount, behaviour_.rewardType});
        }
    }
}

void SimulatedRewardedVideo::Close() {
    if (state_ != State::Showing) return;
    Runtime& rt = Runtime::Current();
    RemoveOverlay(rt);
    rt.Time().timeScale = savedTimeScale_;
    state_ = State::Idle;
    Later([this] { OnAdClosed.Fire(); });
}

void SimulatedRewardedVideo::PressVideo() {
    if (state_ == State::Showing) Later([this] { OnAdLeavingApplication.Fire(); });
}

void SimulatedRewardedVideo::BuildOverlay(Runtime& rt) {
    overlay_ = &VideoOverlay(rt, "RewardedVideo", behaviour_.videoSeconds, [this] { Close(); },
                             [this] { PressVideo(); });
}

void SimulatedRewardedVideo::RemoveOverlay(Runtime& rt) {
    if (overlay_) rt.Remove(*overlay_);
    overlay_ = nullptr;
}

// ---- second network -----------------------------------------------------------------------

void SimulatedVideoNetwork::Initialize(const std::string& gameId) {
    ++initializations_;
    gameId_ = gameId;
}

bool SimulatedVideoNetwork::IsReady(const std::string& placement) const {
    return behaviour_.ready && placement == "rewardedVideo";
}

void SimulatedVideoNetwork::Show(const std::string& placement, std::function<void(ShowResult)> done) {
    if (!IsReady(placement) || behaviour_.result == "Failed" || overlay_) {
        due_.push_back([done = std::move(done)] { done(ShowResult::Failed); });
        return;
    }
    Runtime& rt = Runtime::Current();
    done_ = std::move(done);
    shownAt_ = rt.Time().realtime;
    ended_ = false;
    savedTimeScale_ = rt.Time().timeScale;
    rt.Time().timeScale = 0.f;  // the game stands still behind the video
    overlay_ = &VideoOverlay(rt, "SecondNetworkVideo", behaviour_.videoSeconds, [this] { Close(); }, {});
}

void SimulatedVideoNetwork::FrameStart(Runtime& rt) {
    const double now = rt.Time().realtime;
    for (size_t n = due_.size(); n > 0; --n) {
        auto result = std::move(due_.front());
        due_.pop_front();
        result();
    }
    if (overlay_ && !ended_ && CountDown(*overlay_, behaviour_.videoSeconds - (now - shownAt_))) {
        ended_ = true;
        if (behaviour_.result == "Finished") SayRewardEarned(*overlay_);
    }
}

// Closed before its end a video is skipped; after it, it ends as the services file says.
void SimulatedVideoNetwork::Close() {
    if (!overlay_) return;
    Runtime& rt = Runtime::Current();
    rt.Remove(*overlay_);
    overlay_ = nullptr;
    rt.Time().timeScale = savedTimeScale_;
    const ShowResult result =
        ended_ && behaviour_.result == "Finished" ? ShowResult::Finished : ShowResult::Skipped;
    due_.push_back([done = std::move(done_), result] { done(result); });
    done_ = nullptr;
}

}  // namespace pawlour
