// The make-up room's lashes unlocked by a watched video, end to end on the real scene data
// with the simulated advert networks: the demo replay watched to the end, the video closed
// early, adverts switched off (no padlock then), and a reward that comes after the room was left; and the
// demo through the executable, with the reward's log lines in their order.
#include <gtest/gtest.h>
#include "platform/build_tree.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ads/ads_ids.h"
#include "app/replay.h"
#include "exe_fixture.h"
#include "platform/components.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene_catalogue.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "platform/simulated_adverts.h"
#include "scenes/makeup_scene.h"

namespace pawlour {
namespace {

constexpr const char* kRewarded = "HandleRewardBasedVideoRewarded event received for 1 coins";
constexpr const char* kClosed = "HandleRewardBasedVideoClosed event received";

// The demo's events, or the demo with its third tap (the video's close button) moved to `closeAt`.
std::vector<TimedEvent> DemoEvents(double closeAt = -1.0) {
    std::string error;
    auto events = LoadReplay(std::string(PAWLOUR_DATA_DIR) + "/demo/unlock-by-video.replay", error);
    EXPECT_TRUE(events) << error;
    if (!events) return {};
    if (closeAt >= 0.0) {
        (*events)[4].time = closeAt;  // down and up on the close button
        (*events)[5].time = closeAt + 0.1;
    }
    return *events;
}

// A game that starts in the make-up room, online, with the services file's video.
struct Room {
    Room() {
        ServiceSettings settings;
        settings.networkReachable = true;
        settings.primary.loadDelaySeconds = 1;
        settings.primary.videoSeconds = 5;
        settings.primary.rewardAmount = 1;
        settings.primary.rewardType = "coins";
        rt.UseServices(std::make_unique<OutsideServices>(settings));
        std::string error;
        EXPECT_TRUE(SetUpScenes(rt, PAWLOUR_DATA_DIR, error)) << error;
        rt.SceneList().Load("3makeup");
        rt.Frame(Runtime::kFrameTime);
    }
    // Plays `events` to their end and a second after; `midway` runs once at game-clock `at`.
    void Play(std::vector<TimedEvent> events, double at = -1.0, const std::function<void()>& midway = {}) {
        ReplayFeed feed(std::move(events));
        bool done = false;
        while (!feed.Done() || rt.Time().realtime < feed.EndTime() + 1.0) {
            ASSERT_LT(rt.Time().realtime, 60.0);
            for (const TimedEvent& e : feed.TakeDue(rt.Time().realtime + Runtime::kFrameTime))
                rt.InputQueue().Push(e.event);
            rt.Frame(Runtime::kFrameTime);
            if (midway && !done && rt.Time().realtime >= at) {
                midway();
                done = true;
            }
        }
    }
    [[nodiscard]] bool LashesOn() const {
        MakupScene* m = MakupScene::instance;
        return m && m->RefEyeLashes->Get<SpriteDisplay>()->sprite == m->EyeLashes[4];
    }
    [[nodiscard]] size_t LineAt(const char* line) const {
        const auto& lines = log.Lines();
        return static_cast<size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
    }

    LogCapture log;
    Runtime rt;
};

TEST(UnlockByVideoTest, OnlyAVideoWatchedToItsEndOpensTheLashes) {
    struct Case {
        const char* name;
        bool adverts;
        double closeAt;  // when the video's close button is pressed; -1: as the demo does
        bool opened;
        bool rewarded;
        bool popupOpenAfter;
    };
    const Case cases[] = {
        {"watched to the end", true, -1.0, true, true, false},
        {"closed after two seconds", true, 5.0, false, false, true},
        // no video to watch: the lashes are open from the start, and the demo's first tap,
        // where the padlock would be, puts them on
        {"adverts off: open without a video", false, -1.0, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsIds::EnableGameAds = c.adverts;
        Room room;
        room.Play(DemoEvents(c.closeAt));
        AdsIds::EnableGameAds = true;
        EXPECT_EQ(room.rt.Settings().GetInt("LockLashes4"), c.opened ? 1 : 0);
        EXPECT_EQ(room.LashesOn(), c.opened);
        EXPECT_EQ(Find("WatchAdsPop")->ActiveSelf(), c.popupOpenAfter);
        EXPECT_EQ(room.log.Has(kRewarded), c.rewarded);
        EXPECT_EQ(room.log.Has(kClosed), c.adverts);
        EXPECT_FALSE(room.rt.Services().SimulatedPrimary()->Showing());
        EXPECT_EQ(room.rt.Time().timeScale, 1.f);
    }
}

// The video plays on while the game loads the activity choice underneath; its reward
// finds the watch button gone and opens nothing there.
TEST(UnlockByVideoTest, ARewardAfterTheRoomWasLeftOpensNothing) {
    Room room;
    std::vector<TimedEvent> upToTheClose = DemoEvents();
    upToTheClose.resize(6);  // the padlock, watch, and the video's close button
    room.Play(upToTheClose, 5.0, [&] { room.rt.SceneList().Load("Selection"); });
    EXPECT_EQ(CurrentSceneName(), "Selection");
    EXPECT_TRUE(room.log.Has(kRewarded));
    EXPECT_EQ(room.rt.Settings().GetInt("LockLashes4"), 0);
    EXPECT_EQ(room.rt.Settings().GetInt("LockHearts"), 0);
    EXPECT_NE(Find("LockHearts"), nullptr);
}

TEST(UnlockByVideoTest, TheDemoThroughTheExecutableLogsTheRewardBeforeTheClose) {
    apptest::TempDir dir;
    const std::string services = dir.Write("services.json", R"({"network_reachable": true})");
    const auto run = apptest::RunPawlour(dir, "--headless --services " + services +
                                                  " --scene 3makeup --replay " + PAWLOUR_DATA_DIR +
                                                  "/demo/unlock-by-video.replay");
    EXPECT_EQ(run.code, 0) << run.err;
    const auto lines = apptest::ExeRun::Lines(run.out);
    const auto rewarded = std::find(lines.begin(), lines.end(), kRewarded);
    const auto closed = std::find(lines.begin(), lines.end(), kClosed);
    ASSERT_NE(rewarded, lines.end()) << run.out;
    ASSERT_NE(closed, lines.end()) << run.out;
    EXPECT_LT(rewarded, closed);
}

}  // namespace
}  // namespace pawlour
