// The balloon pop played by its demo replay on the real scene data: a ten-minute game keeps
// its objects bounded and every pop is one saved coin; the executable's own run agrees.
#include <gtest/gtest.h>
#include "platform/build_tree.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/replay.h"
#include "economy/score_handling.h"
#include "exe_fixture.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene_catalogue.h"
#include "platform/settings.h"

namespace pawlour {
namespace {

int Pops(const std::vector<std::string>& lines) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [](const std::string& l) { return l.rfind("popped::", 0) == 0; }));
}

// The demo's 30 s of taps played twenty times over, one after the other.
std::vector<TimedEvent> TenMinutesOfTaps() {
    std::string error;
    auto demo = LoadReplay(std::string(PAWLOUR_DATA_DIR) + "/demo/Shapes.replay", error);
    EXPECT_TRUE(demo) << error;
    std::vector<TimedEvent> all;
    if (!demo) return all;
    for (int round = 0; round < 20; ++round)
        for (TimedEvent e : *demo) {
            e.time += 30.0 * round;
            all.push_back(e);
        }
    return all;
}

TEST(BalloonPopDemoTest, TenMinutesOfPoppingStayBoundedAndEveryPopIsACoin) {
    apptest::TempDir dir;
    const std::string file = dir.File("settings.db");
    Runtime rt;
    rt.UseSettings(SettingsStore::OpenFile(file));
    std::string error;
    ASSERT_TRUE(SetUpScenes(rt, PAWLOUR_DATA_DIR, error)) << error;
    rt.Rng().Seed(7);
    ReplayFeed feed(TenMinutesOfTaps());
    LogCapture log;
    rt.SceneList().Load("Shapes");
    size_t peak = 0, atOneMinute = 0;
    while (rt.Time().realtime < 600.0) {
        for (const TimedEvent& e : feed.TakeDue(rt.Time().realtime + Runtime::kFrameTime))
            rt.InputQueue().Push(e.event);
        rt.Frame(Runtime::kFrameTime);
        peak = std::max(peak, rt.Objects().size());
        if (atOneMinute == 0 && rt.Time().realtime >= 60.0) atOneMinute = peak;
    }
    const int pops = Pops(log.Lines());
    EXPECT_GT(pops, 150) << "the demo's rows catch most balloons";
    EXPECT_EQ(ScoreHandling::instance->MainScore, pops);
    EXPECT_EQ(SettingsStore::OpenFile(file)->GetInt("TotalScore"), pops);
    // The scene's own objects plus a few balloons, bursts and coins in the air: nine more
    // minutes add next to nothing to the first minute's peak.
    EXPECT_LE(peak, atOneMinute + 10);
    EXPECT_LT(peak, 80u);
    RecordProperty("peak_live_objects", static_cast<int>(peak));
    RecordProperty("pops", pops);
    std::printf("ten minutes: %d pops, at most %zu live objects\n", pops, peak);
}

// The command the issue names: exit 0, the wallet's first line, and a saved total equal to
// the pops it logged; a second run starts from that total.
TEST(BalloonPopDemoTest, AutoplayCommandSavesOneCoinPerLoggedPop) {
    apptest::TempDir dir;
    const std::string command = "--headless --scene Shapes --autoplay --seconds 40 --seed 7";
    const apptest::ExeRun first = apptest::RunPawlour(dir, command);
    ASSERT_EQ(first.code, 0) << first.err;
    const std::vector<std::string> lines = apptest::ExeRun::Lines(first.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "MainScore::0");
    const int pops = Pops(lines);
    EXPECT_GT(pops, 5);
    EXPECT_EQ(SettingsStore::OpenFile(dir.File("settings.db"))->GetInt("TotalScore"), pops);

    const apptest::ExeRun second = apptest::RunPawlour(dir, command);
    ASSERT_EQ(second.code, 0) << second.err;
    const std::vector<std::string> again = apptest::ExeRun::Lines(second.out);
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(again.front(), "MainScore::" + std::to_string(pops));
    EXPECT_EQ(Pops(again), pops) << "the same seed and taps pop the same balloons";
    EXPECT_EQ(SettingsStore::OpenFile(dir.File("settings.db"))->GetInt("TotalScore"), 2 * pops);
}

// Two games on one settings file at the same moment (two windows, or a window and a headless
// run): every coin each of them earns is in the file afterwards.
TEST(BalloonPopDemoTest, TwoGamesOnOneFileAddUpEveryCoin) {
    apptest::TempDir dir;
    const std::string game = "timeout 120 " + std::string(PAWLOUR_BINARY) + " --settings '" + dir.File("settings.db") +
                             "' --headless --scene Shapes --autoplay --seconds 60 --seed ";
    const std::string command = game + "7 >'" + dir.File("a.out") + "' 2>'" + dir.File("a.err") + "' & " + game +
                                "8 >'" + dir.File("b.out") + "' 2>'" + dir.File("b.err") + "' & wait";
    ASSERT_EQ(std::system(("sh -c \"" + command + "\"").c_str()), 0);
    const int pops = Pops(apptest::ExeRun::Lines(apptest::ReadWhole(dir.File("a.out")))) +
                     Pops(apptest::ExeRun::Lines(apptest::ReadWhole(dir.File("b.out"))));
    EXPECT_GT(pops, 10);
    EXPECT_EQ(SettingsStore::OpenFile(dir.File("settings.db"))->GetInt("TotalScore"), pops)
        << apptest::ReadWhole(dir.File("a.err")) << apptest::ReadWhole(dir.File("b.err"));
}

}  // namespace
}  // namespace pawlour
