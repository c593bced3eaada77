// The whole spa, played from its demo replay through pointer events only, on the real scene
// data: every stage must pass, in the spa's order.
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
#include "interaction/game_manager.h"
#include "platform/components.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene_catalogue.h"
#include "scenes/spa_scene.h"

namespace pawlour {
namespace {

// Plays the 2spa scene twice: in process, frame by frame, and through the built executable, whose
// printed lines are compared. The in-process test feeds replay events to the runtime ahead of each
// frame, then checks a list of stages, each a name, a condition and the game time at which it
// first held. The conditions capture the test's counters, log and needle reading by reference, so
// they see the values of the current frame. Only the first stage not yet passed is tested, which
// is what enforces the order.
struct Stage {
    const char* name;
    std::function<bool(SpaScene&)> passed;
    double at = -1.0;  // game time it was first seen
};

float Alpha(GameObject* o) { return o->Get<SpriteDisplay>()->color.a; }

// True for a parent without children, so the stages pair it with an exact counter: 15 strokes and
// every piece painted, for instance.
bool EveryChild(GameObject* parent, const std::function<bool(GameObject&)>& test) {
    return std::all_of(parent->Children().begin(), parent->Children().end(), [&](GameObject* c) { return test(*c); });
}

bool Painted(GameObject& piece) { return piece.Get<SpriteMask>()->Enabled(); }

// Compares local x and y to within 0.001 and ignores z.
bool At(GameObject* o, float x, float y) {
    return std::abs(o->LocalPosition().x - x) < 1e-3f && std::abs(o->LocalPosition().y - y) < 1e-3f;
}

TEST(SpaDemoTest, DemoReplayPlaysTheSpaFromStartToEnd) {
    Runtime rt;
    std::string error;
    ASSERT_TRUE(SetUpScenes(rt, PAWLOUR_DATA_DIR, error)) << error;
    auto events = LoadReplay(std::string(PAWLOUR_DATA_DIR) + "/demo/2spa.replay", error);
    ASSERT_TRUE(events) << error;
    // The events are moved into the feed, so `events` must not be read after this.
    ReplayFeed feed(std::move(*events));
    // Has to exist before the frames run, as the third wash looks for "All Tool Done" in it.
    LogCapture log;
    rt.SceneList().Load("2spa");
    rt.Frame(Runtime::kFrameTime);
    // Taken after a first frame has run, and valid only while the spa scene lives.
    SpaScene& spa = *SpaScene::instance;
    const GameManager& counters = GameManager::Instance();
    // The lowest angle seen so far, not the current one, so a turn still counts if the needle has
    // moved back by the time its stage is tested.
    float lowestNeedle = 0.f;

    std::vector<Stage> stages = {
        {"face mask painted", [&](SpaScene& s) {
             return counters.brush1count == 15 && EveryChild(s.FaceMaskParent, Painted);
         }},
        {"first wash", [&](SpaScene& s) { return counters.shawercount == 2 && Alpha(s.Facemask1) < 0.f; }},
        {"pimples removed", [&](SpaScene& s) {
             return counters.pimplecount == 5 &&
                    EveryChild(s.PimpleParent, [](GameObject& p) { return p.Get<SpriteDisplay>()->color.a < 0.01f; });
         }},
        {"eye mask painted", [&](SpaScene& s) {
             return counters.brush2count == 28 && EveryChild(s.EyeMask, Painted) && s.RightEyeShade->Get<SpriteDisplay>()->Enabled();
         }},
        {"second wash", [&](SpaScene& s) {
             return counters.shawercount == 3 && Alpha(s.LeftEyeShade) < 0.f && Alpha(s.RightEyeShade) < 0.f;
         }},
        {"brows plucked", [&](SpaScene& s) {
             return counters.removercount == 10 && EveryChild(s.EyeBrowParent, [](GameObject& h) { return At(&h, 0.601f, -4.7f); });
         }},
        {"cucumbers on", [&rt](SpaScene&) {
             return rt.Find("C1")->Get<SpriteDisplay>()->Enabled() && rt.Find("C2")->Get<SpriteDisplay>()->Enabled();
         }},
        {"second face mask painted", [&](SpaScene& s) {
             return counters.brush3count == 15 && EveryChild(s.FaceMask2Parent, Painted);
         }},
        {"clock's first turn", [&](SpaScene&) { return lowestNeedle <= -360.f; }},
        {"clock's second turn", [&](SpaScene&) { return lowestNeedle <= -719.999f; }},
        {"third wash", [&](SpaScene& s) { return log.Has("All Tool Done") && Alpha(s.Facemask2) < 0.f; }},
        {"cucumbers off", [&rt](SpaScene&) { return At(rt.Find("C1"), 8.22f, 2.23f) && At(rt.Find("C2"), -7.29f, 2.18f); }},
        {"next button in place", [&rt](SpaScene&) {
             // Uses the world position, where At compares the local one.
             GameObject* next = rt.Find("nextbtn");
             return std::abs(next->Position().x - 5.5f) < 1e-3f && std::abs(next->Position().y - 2.76f) < 1e-3f;
         }},
        {"next pressed", [&rt](SpaScene&) {
             const auto& asked = rt.SceneList().Requests();
             return !asked.empty() && asked.back() == "Selection";
         }},
    };

    size_t reached = 0;
    bool lipsClosed = false, lipsOpen = true;
    // Runs one more second of game time after the last event, so that its effects can show.
    while (!feed.Done() || rt.Time().time < feed.EndTime() + 1.0) {
        ASSERT_LT(rt.Time().time, 200.0) << "the demo did not end";
        // Takes what falls due by the end of the coming frame, so that frame already handles it.
        for (const TimedEvent& e : feed.TakeDue(rt.Time().realtime + Runtime::kFrameTime))
            rt.InputQueue().Push(e.event);
        rt.Frame(Runtime::kFrameTime);
        // The next button loads "Selection", and the spa's objects go with the spa: they are
        // read only while it runs.
        if (CurrentSceneName() != "2spa") continue;
        lowestNeedle = std::min(lowestNeedle, spa.TymNiddle->LocalEulerAngles().z);
        // Each stage is looked for only once the one before it has passed.
        while (reached < stages.size() && stages[reached].passed(spa)) stages[reached++].at = rt.Time().time;
        // Copied each frame because the objects cannot be read once the scene has changed; the
        // last values are checked after the loop.
        lipsClosed = spa.LipsClose->ActiveSelf();
        lipsOpen = spa.LipsOpen->ActiveSelf();
    }
    // A stage that never passes leaves itself and all later ones at -1, so the first name reported
    // is the one to look into.
    for (const Stage& s : stages) EXPECT_GE(s.at, 0.0) << s.name << ": not reached in order";
    EXPECT_EQ(counters.shawercount, 3);  // the last wash leaves it
    EXPECT_TRUE(lipsClosed);  // the spa ends with the mouth closed
    EXPECT_FALSE(lipsOpen);
}

// Deletes the file after reading, so each path can be read once; a file that cannot be opened
// gives no lines.
std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::remove(path.c_str());
    return lines;
}

// The executable plays the same demo and says the spa's lines in order; the next button's
// press asks for "Selection", which --log-scenes traces when the build has it.
TEST(SpaDemoTest, AutoplayCommandPrintsTheSpasLinesInOrder) {
    // The process id keeps test runs at the same time from sharing files.
    const std::string out = ::testing::TempDir() + "spa-autoplay-" + std::to_string(::getpid()) + ".out";
    const std::string err = ::testing::TempDir() + "spa-autoplay-" + std::to_string(::getpid()) + ".err";
    const std::string settings = ::testing::TempDir() + "spa-autoplay-" + std::to_string(::getpid()) + ".db";  // not the player's own
    // If the program hangs, `timeout` ends it after 120 seconds with a status other than 0, which
    // fails the check below.
    const std::string command = "timeout 120 " + std::string(PAWLOUR_BINARY) + " --settings '" + settings +
                                "' --headless --scene 2spa --autoplay --seconds 300 --seed 7 --log-scenes >'" + out +
                                "' 2>'" + err + "'";
    const int status = std::system(command.c_str());
    std::remove(settings.c_str());
    // The exit status means something only if the shell ended normally.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::vector<std::string> lines = Lines(out);
    const std::vector<std::string> traces = Lines(err);
    const std::vector<std::string> expected = {
        "hit is::MaskPiece1", "working Complete", "Cocumber hit is::shower", "hit is::Pimple1", "working Complete",
        "hit is::EyePiece1", "working Complete", "hit is::Hair1", "working Complete", "Cocumber hit is::cuecomber1",
        "Cocumber hit is::cuecomber2", "hit is::Mask2Piece1", "working Complete", "All Tool Done"};
    auto at = lines.begin();
    for (const std::string& want : expected) {
        // Other lines may stand between the expected ones. The search resumes at the last match,
        // not after it, which works because no two neighbours in the list are equal: the "working
        // Complete" after "hit is::Hair1" cannot be an earlier one.
        at = std::find(at, lines.end(), want);
        ASSERT_NE(at, lines.end()) << "missing, or out of order: " << want;
    }
    ASSERT_FALSE(traces.empty());
    EXPECT_EQ(traces.front(), "scene 2spa");
    // This runtime plays nothing; it only tells which scenes the build lists.
    Runtime rt;
    std::string error;
    ASSERT_TRUE(SetUpScenes(rt, PAWLOUR_DATA_DIR, error)) << error;
    const auto& build = rt.SceneList().Build();
    if (std::find(build.begin(), build.end(), "Selection") != build.end()) {
        EXPECT_EQ(traces.back(), "scene Selection");
    } else {  // the press asks for a scene the build does not have yet
        EXPECT_EQ(traces.size(), 1u);
        // `at` still points to "All Tool Done", so the refusal must come after it.
        EXPECT_NE(std::find(at, lines.end(),
                            "Scene 'Selection' couldn't be loaded because it is not in the build; the running scene keeps running"),
                  lines.end());
    }
}

}  // namespace
}  // namespace pawlour
