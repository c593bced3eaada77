// The whole make-up room, played from its demo replay through pointer events only, on the
// real scene data: every swap and rub must pass, in the demo's order.
#include <gtest/gtest.h>
#include "tests/build_tree_paths.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/replay.h"
#include "interaction/dg.h"
#include "platform/components.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene_catalogue.h"
#include "scenes/makeup_scene.h"

namespace pawlour {
namespace {

// One checkpoint of the demo. The play loop asks passed after a frame until it first answers true
// and never again, so a state has to hold at the end of just one frame. A negative at means the
// stage was never reached.
struct Stage {
    const char* name;
    std::function<bool(MakupScene&)> passed;
    double at = -1.0;  // game time it was first seen
};

// Callers compare the returned pointer with an entry of the room's lists, so a match means that
// very Sprite object, not an equal picture. The object must carry a SpriteDisplay.
const Sprite* Look(GameObject* o) { return o->Get<SpriteDisplay>()->sprite; }
// The value is not clamped: rubbing can take it slightly above 1, and the "full" stages depend on
// that.
float Alpha(GameObject* o) { return o->Get<SpriteDisplay>()->color.a; }
bool Near(Vec3 p, float x, float y) { return std::abs(p.x - x) < 1e-3f && std::abs(p.y - y) < 1e-3f; }

TEST(MakeupDemoTest, DemoReplayPlaysTheMakeupRoomFromStartToEnd) {
    Runtime rt;
    std::string error;
    ASSERT_TRUE(SetUpScenes(rt, PAWLOUR_DATA_DIR, error)) << error;
    auto events = LoadReplay(std::string(PAWLOUR_DATA_DIR) + "/demo/3makeup.replay", error);
    ASSERT_TRUE(events) << error;
    ReplayFeed feed(std::move(*events));
    LogCapture log;
    // The room is looked up only after this load and one frame. No replay event has been fed yet,
    // so the mirror position read below is its resting place.
    rt.SceneList().Load("3makeup");
    rt.Frame(Runtime::kFrameTime);
    MakupScene& makeup = *MakupScene::instance;
    GameObject* closedLips = rt.Find("lip-closed2ref");
    GameObject* handMirror = rt.Find("HandMirror");
    const Vec3 mirrorStart = handMirror->Position();

    std::vector<Stage> stages = {
        {"curly lashes", [](MakupScene& m) { return Look(m.RefEyeLashes) == m.EyeLashes[2]; }},
        {"brows panel open", [](MakupScene& m) { return m.AllScroll[2]->ActiveSelf() && !m.AllScroll[1]->ActiveSelf(); }},
        {"wavy brows", [](MakupScene& m) { return Look(m.RefEyeBrow) == m.EyeBrow[3]; }},
        {"blush picked, cheeks clear", [](MakupScene& m) { return Look(m.RefBlush) == m.Blush[1] && Alpha(m.RefBlush) == 0.f; }},
        {"brush armed", [](MakupScene& m) { return m.BlushBrush->Get<dg>() != nullptr; }},
        {"cheeks half coloured", [](MakupScene& m) { return Alpha(m.RefBlush) > 0.5f; }},
        {"cheeks full, brush aside", [](MakupScene& m) {
             // All three must hold in the same frame: colour past 1, dragging removed, and the
             // brush arrived at its parking place, so this passes only once its slide has ended.
             return Alpha(m.RefBlush) > 1.f && !m.BlushBrush->Get<dg>() && Near(m.BlushBrush->LocalPosition(), 8.13f, -1.11f);
         }},
        {"hand mirror moved", [&](MakupScene&) { return !Near(handMirror->Position(), mirrorStart.x, mirrorStart.y); }},
        {"lipstick picked, lips closed", [&](MakupScene& m) {
             return Look(m.RefLipStick) == m.LipStick[2] && Look(m.LipStickIcon) == m.LipStickIconSprt[2] &&
                    closedLips->Get<SpriteDisplay>()->Enabled();
         }},
        {"lipstick armed", [](MakupScene& m) { return m.LipStickIcon->Get<dg>() != nullptr; }},
        {"lips full, lipstick aside", [&](MakupScene& m) {
             return Alpha(m.RefLipStick) > 1.f && !closedLips->Get<SpriteDisplay>()->Enabled() &&
                    !m.LipStickIcon->Get<dg>();
         }},
        {"blue eyes", [](MakupScene& m) { return Look(m.RefEyeBall) == m.EyeBall[1]; }},
        {"next button in place", [&rt](MakupScene&) { return Near(rt.Find("nextbtn")->Position(), 5.5f, -2.44f); }},
        {"next pressed", [&rt](MakupScene&) {
             // The list keeps earlier requests too, so only the newest one counts. This last check
             // reads nothing of the room, which the request may replace.
             const auto& asked = rt.SceneList().Requests();
             return !asked.empty() && asked.back() == "Selection";
         }},
    };

    // Index of the first stage not yet passed. Several may pass after one frame: if stages 3 and 4
    // both hold, reached goes from 3 to 5 and both get the same time.
    size_t reached = 0;
    // Plays on for one second of game time past the last event, so that what the final press sets
    // off is still seen: a replay ending at 90 s runs to 91 s.
    while (!feed.Done() || rt.Time().time < feed.EndTime() + 1.0) {
        ASSERT_LT(rt.Time().time, 200.0) << "the demo did not end";
        // Takes the events due by the end of the coming frame and queues them before that frame
        // runs.
        for (const TimedEvent& e : feed.TakeDue(rt.Time().realtime + Runtime::kFrameTime))
            rt.InputQueue().Push(e.event);
        rt.Frame(Runtime::kFrameTime);
        // Each stage is looked for only once the one before it has passed.
        while (reached < stages.size() && stages[reached].passed(makeup)) stages[reached++].at = rt.Time().time;
    }
    // A missed stage leaves itself and all later ones at -1, so the first failure printed names
    // where the demo broke off.
    for (const Stage& s : stages) EXPECT_GE(s.at, 0.0) << s.name << ": not reached in order";
}

// A file that cannot be opened gives an empty list, hence the emptiness checks before front() and
// back().
std::vector<std::string> Lines(const std::string& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The executable plays the same demo to its end: the next button's press asks for
// "Selection", which is traced on standard error when the build has it and is refused in a
// log line when it does not.
TEST(MakeupDemoTest, AutoplayEndsByAskingForSelection) {
    const std::string out = ::testing::TempDir() + "makeup-autoplay-" + std::to_string(::getpid()) + ".out";
    const std::string err = ::testing::TempDir() + "makeup-autoplay-" + std::to_string(::getpid()) + ".err";
    const std::string settings = ::testing::TempDir() + "makeup-autoplay-" + std::to_string(::getpid()) + ".db";  // not the player's own
    // If the limit of 120 real seconds is hit, timeout exits with 124 and the status check below
    // fails instead of the test hanging.
    const std::string command = "timeout 120 " + std::string(PAWLOUR_BINARY) + " --settings '" + settings +
                                "' --headless --scene 3makeup --autoplay --seconds 200 --seed 7 --log-scenes >'" +
                                out + "' 2>'" + err + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::vector<std::string> stdoutLines = Lines(out), stderrLines = Lines(err);
    std::remove(out.c_str());
    std::remove(err.c_str());
    std::remove(settings.c_str());
    ASSERT_FALSE(stderrLines.empty());
    EXPECT_EQ(stderrLines.front(), "scene 3makeup");

    std::string error;
    Runtime rt;
    ASSERT_TRUE(SetUpScenes(rt, PAWLOUR_DATA_DIR, error)) << error;
    const auto& build = rt.SceneList().Build();
    if (std::find(build.begin(), build.end(), "Selection") != build.end()) {
        EXPECT_EQ(stderrLines.back(), "scene Selection");
    } else {
        // A refused load traces no new scene, so the room's own line stays the last on standard
        // error.
        EXPECT_EQ(stderrLines.back(), "scene 3makeup");
        ASSERT_FALSE(stdoutLines.empty());
        EXPECT_EQ(stdoutLines.back(),
                  "Scene 'Selection' couldn't be loaded because it is not in the build; the running scene keeps running");
    }
}

}  // namespace
}  // namespace pawlour
