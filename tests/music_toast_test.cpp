// The background music across scene loads, and toasts through the Android bridge.
#include <gtest/gtest.h>
#include "platform/build_tree.h"

#include "platform/components.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene_catalogue.h"
#include "platform/services.h"
#include "common/music_and_toasts.h"
#include "tests/android_fake.h"

namespace pawlour {
namespace {

// Steps a Runtime by hand and checks two services that are reached through one static instance
// each, the background music and the toasts. Adding or removing an object is followed by a frame
// before the instance is read. A toast request goes from ShowToast or the component to the fake
// Android bridge, where it waits as a task until RunUiThread shows it.
TEST(MusicTest, LoadingTheFirstSceneAgainKeepsOneMusicObjectPlayingOn) {
    Runtime rt;
    std::string error;
    ASSERT_TRUE(SetUpScenes(rt, PAWLOUR_DATA_DIR, error)) << error;
    rt.SceneList().Load("Splash");
    rt.Advance(1.f);
    GameObject* music = Find("bgsound");
    ASSERT_NE(music, nullptr);
    AudioSource& source = *music->Get<AudioSource>();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_TRUE(source.loop);
    EXPECT_EQ(BgSoundController::Instance(), music->Get<BgSoundController>());

    // Splash is loaded a second time, then left for MainMenu, so the same object and its one
    // playback must outlast both loads.
    for (const char* scene : {"Splash", "MainMenu"}) {
        SCOPED_TRACE(scene);
        rt.SceneList().Load(scene);
        rt.Frame(Runtime::kFrameTime);  // the frame of the load: the copy is gone already
        ASSERT_EQ(CurrentSceneName(), scene);
        ASSERT_EQ(rt.FindAll("bgsound").size(), 1u);
        EXPECT_EQ(rt.FindAll("bgsound")[0], music);
        EXPECT_EQ(source.PlayCount(), 1);  // never restarted
        EXPECT_TRUE(source.IsPlaying());
        rt.Advance(0.5f);
    }
}

TEST(MusicTest, WhenTheKeptMusicGoesTheNextOneTakesItsPlace) {
    Runtime rt;
    GameObject& first = rt.Create("bgsound");
    first.Add<BgSoundController>();
    rt.Frame(Runtime::kFrameTime);
    // The frame after the removal must come before the second object is made: while the first
    // holds the place, a newcomer would be the extra copy.
    rt.Remove(first);
    rt.Frame(Runtime::kFrameTime);
    EXPECT_EQ(BgSoundController::Instance(), nullptr);
    GameObject& second = rt.Create("bgsound");
    auto& controller = second.Add<BgSoundController>();
    rt.Frame(Runtime::kFrameTime);
    EXPECT_EQ(BgSoundController::Instance(), &controller);
    EXPECT_FALSE(second.IsRemoved());
}

class ToastTest : public ::testing::Test {
protected:
    // A game on `platform` whose toast service has started.
    void StartOn(const std::string& platform) {
        ServiceSettings settings;
        settings.platform = platform;
        auto services = std::make_unique<OutsideServices>(settings);
        auto bridge = std::make_unique<androidtest::FakeAndroid>();
        // The raw pointer is taken before the move, which leaves `bridge` null. The fake is owned
        // through the services, so this pointer must not outlive them.
        android = bridge.get();
        services->UseAndroidBridge(std::move(bridge));
        rt.UseServices(std::move(services));
        toast = &rt.Create("Toasts").Add<ToastMessage>();
        rt.Frame(Runtime::kFrameTime);
    }

    Runtime rt;
    androidtest::FakeAndroid* android = nullptr;
    ToastMessage* toast = nullptr;
};

TEST_F(ToastTest, TwoQuickRequestsEachShowTheirOwnText) {
    StartOn("android");
    LogCapture log;
    ASSERT_EQ(ToastMessage::Instance, toast);
    ShowToast("Not Enough Coin Please Earn More");
    toast->ShowToastMessage("Rewarded Ad Showed Give Reward");
    EXPECT_TRUE(android->shown.empty());  // nothing before the UI thread runs
    // One task per request: a text kept in one shared field would show the second message twice.
    EXPECT_EQ(android->WaitingTasks(), 2u);
    android->RunUiThread();
    EXPECT_EQ(android->shown,
              (std::vector<std::string>{"Not Enough Coin Please Earn More", "Rewarded Ad Showed Give Reward"}));
    EXPECT_EQ(log.Count("Running on UI thread"), 2);
}

TEST_F(ToastTest, TheUiTaskStillShowsAfterTheServiceIsGone) {
    StartOn("android");
    ShowToast("Sorry,No Internet Connection");
    // The component is gone before its task runs, so the task cannot rely on it for the text.
    rt.Remove(toast->Object());
    rt.Frame(Runtime::kFrameTime);
    EXPECT_EQ(ToastMessage::Instance, nullptr);
    android->RunUiThread();
    EXPECT_EQ(android->shown, std::vector<std::string>{"Sorry,No Internet Connection"});
    ShowToast("later");  // no service: nothing
    EXPECT_EQ(android->WaitingTasks(), 0u);
}

TEST_F(ToastTest, OnDesktopNothingIsShownOrLogged) {
    // The fake bridge is installed here too, so an empty queue comes from the platform setting,
    // not from a lack of a bridge.
    StartOn("desktop");
    LogCapture log;
    ShowToast("Rewarded Ad Showed Give Reward");
    toast->ShowToastMessage("Not Enough Coin Please Earn More");
    EXPECT_EQ(android->WaitingTasks(), 0u);
    // Run even with nothing waiting, so that `shown` is not empty merely because a task was still
    // pending.
    android->RunUiThread();
    EXPECT_TRUE(android->shown.empty());
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace pawlour
