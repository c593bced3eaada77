// Rewarded video with the simulated networks: the advert configuration, the manager's
// subscriptions and notifications, the dispatcher's fall-back to the second network, and the
// overlay pressed through pointer input.
#include <gtest/gtest.h>
#include "platform/build_tree.h"

#include <chrono>
#include <thread>

#include "ads/ads_ids.h"
#include "ads/rewarded_video.h"
#include "platform/components.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/services.h"
#include "platform/simulated_adverts.h"
#include "common/music_and_toasts.h"
#include "platform/scene_catalogue.h"
#include "tests/android_fake.h"
#include "tests/loopback_server.h"

namespace pawlour {

// Stands for an unlock object: counts the rewards it receives.
class CountsVideos : public Component {
    PAWLOUR_COMPONENT(CountsVideos)
public:
    int watched = 0;
    void VideoWatches() { ++watched; }
};
PAWLOUR_REGISTER(CountsVideos, c) { c.Op("VideoWatches", &CountsVideos::VideoWatches); }

namespace {

// The advert object as the first scene has it: its fields are set before it wakes.
GameObject& MakeAdvertObject(Runtime& rt) {
    GameObject& ads = rt.Create("AdsIds");
    ads.SetActive(false);
    GameObject& banner = rt.Create("BannerArea", &ads);
    ads.Add<AdsIds>().BannerArea = &banner;
    ads.Add<AdmobIntilization>();
    ads.Add<WatchVideo>();
    ads.Add<ToastMessage>();
    ads.SetActive(true);
    return ads;
}

constexpr const char* kToast = "Rewarded Ad Showed Give Reward";

class RewardedVideoTest : public ::testing::Test {
protected:
    RewardedVideoTest() {
        AdsIds::EnableGameAds = true;
        WatchVideo::callBackObject = nullptr;
        settings.platform = "android";
        settings.networkReachable = true;
        settings.admobRewarded = "unit-7";
        settings.videoNetworkId = "game-42";
        settings.storeOrigin = "https://store.example";
        settings.packageId = "com.example.pets";
        settings.primary.loadDelaySeconds = 2;
        settings.primary.videoSeconds = 3;
        settings.primary.rewardAmount = 2.5;
        settings.primary.rewardType = "coins";
    }
    ~RewardedVideoTest() override { AdsIds::EnableGameAds = true; }

    // The advert object as the first scene has it, and an unlock object that asks for videos.
    void Start() {
        auto services = std::make_unique<OutsideServices>(settings);
        auto bridge = std::make_unique<androidtest::FakeAndroid>();
        android = bridge.get();
        services->UseAndroidBridge(std::move(bridge));
        rt.UseServices(std::move(services));
        GameObject& ads = MakeAdvertObject(rt);
        manager = ads.Get<AdmobIntilization>();
        dispatcher = ads.Get<WatchVideo>();
        lock = &rt.Create("Lock");
        lock->Add<CountsVideos>();
        rt.Frame(Runtime::kFrameTime);
    }
    SimulatedRewardedVideo& Primary() { return *rt.Services().SimulatedPrimary(); }
    int Watched() { return lock->Get<CountsVideos>()->watched; }
    int Toasts() {
        android->RunUiThread();
        return static_cast<int>(std::count(android->shown.begin(), android->shown.end(), kToast));
    }
    void Press(float x, float y) {
        rt.InputQueue().Push({InputEvent::Kind::Down, {x, y}});
        rt.InputQueue().Push({InputEvent::Kind::Up, {x, y}});
        rt.Frame(Runtime::kFrameTime);
    }
    void PressClose() { Press(SimulatedRewardedVideo::kCloseX, SimulatedRewardedVideo::kCloseY); }

    ServiceSettings settings;
    Runtime rt;
    LogCapture log;
    androidtest::FakeAndroid* android = nullptr;
    AdmobIntilization* manager = nullptr;
    WatchVideo* dispatcher = nullptr;
    GameObject* lock = nullptr;
};

TEST_F(RewardedVideoTest, TheConfigurationPublishesIdsAndLinksAndStartsTheSecondNetworkTwice) {
    Start();
    EXPECT_EQ(AdsIds::admobReward, "unit-7");
    EXPECT_EQ(AdsIds::rates_us, "https://store.example/store/apps/details?id=com.example.pets");
    EXPECT_EQ(rt.Services().SimulatedSecond()->Initializations(), 2);
    EXPECT_EQ(rt.Services().SimulatedSecond()->GameId(), "game-42");
    EXPECT_TRUE(Find("BannerArea")->ActiveSelf());
    EXPECT_EQ(AdmobIntilization::_instance, manager);
    EXPECT_EQ(WatchVideo::instance, dispatcher);
}

TEST_F(RewardedVideoTest, TheBannerAreaHidesWhenAdvertsAreOffOrTheNetworkIsNot) {
    for (auto [ads, network] : {std::pair{false, true}, std::pair{true, false}}) {
        Runtime inner;
        AdsIds::EnableGameAds = ads;
        ServiceSettings s;
        s.networkReachable = network;
        inner.UseServices(std::make_unique<OutsideServices>(s));
        MakeAdvertObject(inner);
        inner.Frame(Runtime::kFrameTime);
        EXPECT_FALSE(inner.Find("BannerArea")->ActiveSelf());
    }
}

// The start-up request and three calls with nothing loaded make four subscriptions: one video
// watched to the end rewards four times and toasts eight times.
TEST_F(RewardedVideoTest, EveryRequestSubscribesTheHandlersAgain) {
    settings.second.ready = false;
    Start();
    rt.Advance(1.1f);  // the start-up request, a second after the start
    EXPECT_EQ(Primary().LoadRequests(), 1);
    EXPECT_EQ(Primary().LastAdUnit(), "unit-7");
    WatchVideo::callBackObject = lock;
    for (int i = 0; i < 3; ++i) dispatcher->CallRewardedAd();
    EXPECT_EQ(Primary().LoadRequests(), 4);
    rt.Advance(2.f);  // the first load ends 2 s after it was asked for
    EXPECT_EQ(log.Count("HandleRewardBasedVideoLoaded event received"), 4);
    ASSERT_TRUE(manager->HasRewardedAvaiable());

    dispatcher->CallRewardedAd();  // now one is loaded: it shows
    rt.Advance(0.1f);
    EXPECT_TRUE(Primary().Showing());
    EXPECT_EQ(log.Count("HandleRewardBasedVideoOpened event received"), 4);
    EXPECT_EQ(log.Count("HandleRewardBasedVideoStarted event received"), 4);
    rt.Advance(3.f);
    EXPECT_EQ(Watched(), 4);
    EXPECT_EQ(log.Count("HandleRewardBasedVideoRewarded event received for 2.5 coins"), 4);
    PressClose();
    rt.Frame(Runtime::kFrameTime);
    EXPECT_FALSE(Primary().Showing());
    EXPECT_EQ(log.Count("HandleRewardBasedVideoClosed event received"), 4);
    EXPECT_EQ(Toasts(), 8);
}

TEST_F(RewardedVideoTest, ARemovedCallbackObjectGetsNothingAndTheToastsStillCome) {
    Start();
    rt.Advance(3.2f);  // requested at 1 s, loaded at 3 s
    ASSERT_TRUE(manager->HasRewardedAvaiable());
    WatchVideo::callBackObject = lock;
    CountsVideos& counter = *lock->Get<CountsVideos>();
    rt.Remove(*lock);
    rt.Frame(Runtime::kFrameTime);
    manager->ShowRewardedAds();
    rt.Advance(3.2f);
    PressClose();
    rt.Frame(Runtime::kFrameTime);
    EXPECT_EQ(counter.watched, 0);
    EXPECT_EQ(log.Count("HandleRewardBasedVideoRewarded event received for 2.5 coins"), 1);
    EXPECT_EQ(Toasts(), 2);
}

// Closed early: no reward, one toast; pressing the picture leaves the application.
TEST_F(RewardedVideoTest, AVideoClosedEarlyGivesNoReward) {
    Start();
    rt.Advance(3.2f);
    WatchVideo::callBackObject = lock;
    manager->ShowRewardedAds();
    rt.Advance(1.f);
    Press(SimulatedRewardedVideo::kVideoX, SimulatedRewardedVideo::kVideoY);
    rt.Frame(Runtime::kFrameTime);
    EXPECT_EQ(log.Count("HandleRewardBasedVideoLeftApplication event received"), 1);
    PressClose();
    rt.Frame(Runtime::kFrameTime);
    EXPECT_EQ(Watched(), 0);
    EXPECT_EQ(log.Count("HandleRewardBasedVideoClosed event received"), 1);
    EXPECT_EQ(Toasts(), 1);
}

// While the video shows, the game stands still and presses go to the overlay only.
TEST_F(RewardedVideoTest, TheGameStandsStillUnderTheOverlay) {
    Start();
    GameObject& button = rt.Create("Button");
    auto& b = button.Add<SpriteButton>();
    b.target = lock;
    b.operation = "VideoWatches";
    button.Add<SpriteDisplay>().sortingOrder = 500;
    button.Add<BoxCollider>().size = {17.f, 9.f, 1.f};
    rt.Advance(3.2f);
    manager->ShowRewardedAds();
    const double time = rt.Time().time;
    Press(0.f, 3.f);  // on the backdrop, over the button
    rt.Advance(1.f);
    EXPECT_EQ(rt.Time().time, time);
    EXPECT_EQ(Watched(), 0);
    PressClose();
    EXPECT_EQ(rt.Time().timeScale, 1.f);
    rt.Advance(0.5f);
    EXPECT_GT(rt.Time().time, time);
    EXPECT_EQ(Find("RewardedVideo"), nullptr);
    Press(0.f, 3.f);
    EXPECT_EQ(Watched(), 1);  // the scene takes presses again
}

// The second network shows its video like the first (an overlay of its own with a countdown,
// the game standing still) and ends it when it is closed: as configured after the countdown,
// Skipped before it. A video that cannot play shows nothing and fails.
TEST_F(RewardedVideoTest, TheSecondNetworkShowsItsVideoAndEndsAsConfigured) {
    struct Case {
        const char* name;
        const char* result;
        double closeAfter;  // seconds of video before the close; -1: no video comes up
        const char* line;
        int rewards;
    } cases[] = {
        {"watched, skipped", "Skipped", 5.5, "Ad Skipped", 0},
        {"watched to the end", "Finished", 5.5, "Ad Finished. Rewarding player...", 1},
        {"closed early", "Finished", 2.0, "Ad Skipped", 0},
        {"failed", "Failed", -1.0, "Ad failed", 0},
    };
    settings.primary.failMessage = "No fill";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        AdsIds::EnableGameAds = true;
        settings.second.result = c.result;
        settings.second.videoSeconds = 5;
        Runtime game;
        auto services = std::make_unique<OutsideServices>(settings);
        auto bridge = std::make_unique<androidtest::FakeAndroid>();
        auto& fake = *bridge;
        services->UseAndroidBridge(std::move(bridge));
        game.UseServices(std::move(services));
        auto& watch = *MakeAdvertObject(game).Get<WatchVideo>();
        GameObject& asker = game.Create("Lock");
        auto& counter = asker.Add<CountsVideos>();
        game.Advance(3.2f);
        EXPECT_EQ(log.Count("HandleRewardBasedVideoFailedToLoad event received with message: No fill"), 1);
        WatchVideo::callBackObject = &asker;
        const auto before = log.Lines().size();
        watch.CallRewardedAd();
        game.Frame(Runtime::kFrameTime);
        SimulatedVideoNetwork& second = *game.Services().SimulatedSecond();
        EXPECT_EQ(second.Showing(), c.closeAfter >= 0);
        if (c.closeAfter >= 0) {
            EXPECT_EQ(game.Time().timeScale, 0.f);
            EXPECT_NE(Find("SecondNetworkVideo"), nullptr);
            for (double t = 0; t < c.closeAfter; t += Runtime::kFrameTime) game.Frame(Runtime::kFrameTime);
            EXPECT_EQ(counter.watched, 0);  // nothing before the close
            game.InputQueue().Push({InputEvent::Kind::Down, {SimulatedRewardedVideo::kCloseX, SimulatedRewardedVideo::kCloseY}});
            game.InputQueue().Push({InputEvent::Kind::Up, {SimulatedRewardedVideo::kCloseX, SimulatedRewardedVideo::kCloseY}});
            game.Frame(Runtime::kFrameTime);
            game.Frame(Runtime::kFrameTime);
            EXPECT_FALSE(second.Showing());
            EXPECT_EQ(game.Time().timeScale, 1.f);
        }
        // the second network's lines only: the primary's new load fails meanwhile
        std::vector<std::string> after;
        for (auto line = log.Lines().begin() + static_cast<long>(before); line != log.Lines().end(); ++line)
            if (line->starts_with("Ad ")) after.push_back(*line);
        EXPECT_EQ(after, std::vector<std::string>{c.line});
        EXPECT_EQ(counter.watched, c.rewards);
        fake.RunUiThread();
        EXPECT_TRUE(fake.shown.empty());  // the second network's path shows no toast
    }
}

// Switched off, nothing at all happens, not even the no-network toast; switched on and
// offline, only that toast.
TEST_F(RewardedVideoTest, AdvertsOffDoNothingAtAllAndOfflineOnlyToasts) {
    settings.networkReachable = false;
    AdsIds::EnableGameAds = false;
    Start();
    rt.Advance(2.f);
    EXPECT_EQ(Primary().LoadRequests(), 0);
    dispatcher->CallRewardedAd();
    manager->ShowRewardedAds();
    ShowRewardedVideoIfAny();
    rt.Advance(0.5f);
    EXPECT_EQ(Primary().LoadRequests(), 0);
    EXPECT_EQ(Find("RewardedVideo"), nullptr);
    android->RunUiThread();
    EXPECT_TRUE(android->shown.empty());
    EXPECT_TRUE(log.Lines().empty());

    AdsIds::EnableGameAds = true;
    dispatcher->CallRewardedAd();
    android->RunUiThread();
    EXPECT_EQ(android->shown, std::vector<std::string>{"Sorry,No Internet Connection"});
    EXPECT_EQ(Primary().LoadRequests(), 0);
}

// The real game: the first scene hears "EnableGameAds": true, and the bath's home button then
// shows the video over the next scene; its close button gives the game back. The balloon
// pop's home button, a mini-game's, goes home without one.
TEST(RewardedVideoGameTest, TheBathsHomeButtonShowsTheVideoAndCloseReturns) {
    nettest::LoopbackServer server;
    server.SetConfig(R"({"EnableGameAds": true})");
    AdsIds::EnableGameAds = true;
    Runtime rt;
    ServiceSettings settings;
    settings.remoteConfigUrl = server.Url("/config");
    settings.networkReachable = true;
    rt.UseServices(std::make_unique<OutsideServices>(settings));
    std::string error;
    ASSERT_TRUE(SetUpScenes(rt, PAWLOUR_DATA_DIR, error)) << error;
    LogCapture log;
    rt.SceneList().Load("Splash");
    for (int i = 0; i < 3000 && !log.Has("Value is: True"); ++i) {
        rt.Frame(Runtime::kFrameTime);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    rt.Advance(2.5f);
    ASSERT_EQ(CurrentSceneName(), "MainMenu");
    ASSERT_TRUE(AdmobIntilization::_instance && AdmobIntilization::_instance->HasRewardedAvaiable());
    auto press = [&](float x, float y) {
        rt.InputQueue().Push({InputEvent::Kind::Down, {x, y}});
        rt.InputQueue().Push({InputEvent::Kind::Up, {x, y}});
        rt.Frame(Runtime::kFrameTime);
    };
    rt.SceneList().Load("Shapes");
    rt.Advance(0.5f);
    press(-8.1f, 4.2f);  // the balloon pop's home button
    rt.Advance(0.5f);
    EXPECT_EQ(CurrentSceneName(), "Selection");
    EXPECT_EQ(Find("RewardedVideo"), nullptr);
    EXPECT_EQ(rt.Time().timeScale, 1.f);

    rt.SceneList().Load("1bathing");
    rt.Advance(0.5f);
    press(-8.1f, 4.2f);  // the bath's home button
    rt.Advance(0.5f);
    EXPECT_EQ(CurrentSceneName(), "Selection");
    ASSERT_NE(Find("RewardedVideo"), nullptr);
    EXPECT_EQ(rt.Time().timeScale, 0.f);
    press(SimulatedRewardedVideo::kCloseX, SimulatedRewardedVideo::kCloseY);
    rt.Frame(Runtime::kFrameTime);
    EXPECT_EQ(Find("RewardedVideo"), nullptr);
    EXPECT_EQ(rt.Time().timeScale, 1.f);
    EXPECT_EQ(log.Count("HandleRewardBasedVideoClosed event received"), 1);
    AdsIds::EnableGameAds = true;
}

}  // namespace
}  // namespace pawlour
