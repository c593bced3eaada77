// The whole bath, played from its demo replay through pointer events only, on the real
// scene data: every stage must pass, in the bath's order.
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
#include "scenes/bath_scene.h"

namespace pawlour {
namespace {

// One checkpoint of the bath. The predicate is polled after each frame until it first holds; a
// time still at -1 after the run means that the stage was never reached.
struct Stage {
    const char* name;
    std::function<bool(BathScene&)> passed;
    double at = -1.0;  // game time it was first seen
};

// Gives the raw colour value without clamping, which the "drops dried" stage relies on when it
// expects less than 0. The object must have a SpriteDisplay, as the pointer is used unchecked.
float Alpha(GameObject* o) { return o->Get<SpriteDisplay>()->color.a; }

TEST(BathDemoTest, DemoReplayPlaysTheBathFromStartToEnd) {
    Runtime rt;
    std::string error;
    ASSERT_TRUE(SetUpScenes(rt, PAWLOUR_DATA_DIR, error)) << error;
    auto events = LoadReplay(std::string(PAWLOUR_DATA_DIR) + "/demo/1bathing.replay", error);
    ASSERT_TRUE(events) << error;
    ReplayFeed feed(std::move(*events));
    LogCapture log;
    rt.SceneList().Load("1bathing");
    rt.Frame(Runtime::kFrameTime);
    // Read only after the frame that follows the load. The last two stages do not touch it, so
    // they can be polled while the bath gives way to the next scene.
    BathScene& bath = *BathScene::instance;

    // The order of this list is part of the test. A stage that has passed is not looked at again,
    // so later ones may undo it: the tub must be full in the first and empty in "tub drained". The
    // limits leave a small margin because the values are animated floats.
    std::vector<Stage> stages = {
        {"tub full and fur wet",
         [](BathScene& b) { return b.TubWater->LocalScale().y > 0.999f && Alpha(b.WetHair) > 0.99f; }},
        {"first toy on the pet", [](BathScene& b) { return b.RefToy1->ActiveSelf() && !b.Toy1->ActiveSelf(); }},
        {"shampoo poured", [](BathScene& b) { return Alpha(b.ShampoSplash) > 0.99f; }},
        {"eleven bubbles scrubbed", [&log](BathScene&) {
             return log.Has("Sponch Working Complete") && GameManager::Instance().bubblecount == 11;
         }},
        {"foam rinsed", [](BathScene& b) {
             // A single bubble that still has some width keeps the stage open; the wet hair seen
             // in the first stage must have faded as well.
             for (GameObject* bubble : b.ShampoBubbleParent->Children())
                 if (bubble->LocalScale().x > 1e-3f) return false;
             return Alpha(b.WetHair) < 0.01f;
         }},
        {"second toy parked", [](BathScene& b) {
             // Within 0.001 of (0.57, -0.3) relative to its parent; adding 0.3 to y measures the
             // distance from -0.3.
             const Vec3 p = b.Toy2->LocalPosition();
             return std::abs(p.x - 0.57f) < 1e-3f && std::abs(p.y + 0.3f) < 1e-3f;
         }},
        {"soap lather full", [&log](BathScene&) { return log.Has("soap Working Complete"); }},
        {"soap rinsed", [](BathScene& b) { return Alpha(b.SoapMask) < 0.01f && Alpha(b.DropFace) > 0.99f; }},
        {"tub drained", [](BathScene& b) { return b.TubWater->LocalScale().y < 1e-3f; }},
        {"drops dried", [](BathScene& b) { return Alpha(b.DropFace) < 0.f && Alpha(b.DropHair) < 0.f; }},
        {"next button in place", [&log, &rt](BathScene&) {
             GameObject* next = rt.Find("nextbtn");
             return log.Has("Call Next Btn") && std::abs(next->Position().x - 5.52f) < 1e-3f &&
                    std::abs(next->Position().y - 2.81f) < 1e-3f;
         }},
        {"next pressed", [&rt](BathScene&) {
             const auto& asked = rt.SceneList().Requests();
             // The empty check comes first because back() on an empty list is undefined.
             return !asked.empty() && asked.back() == "Selection";
         }},
    };

    size_t reached = 0;
    // Runs on for one game second after the last event, so that what the final tap sets off still
    // has time to happen.
    while (!feed.Done() || rt.Time().time < feed.EndTime() + 1.0) {
        // Ends a run whose replay never finishes, which would otherwise loop for ever.
        ASSERT_LT(rt.Time().time, 200.0) << "the demo did not end";
        // Takes the events that fall within the coming frame and queues them before it runs, so
        // they are not handled a frame late.
        for (const TimedEvent& e : feed.TakeDue(rt.Time().realtime + Runtime::kFrameTime))
            rt.InputQueue().Push(e.event);
        rt.Frame(Runtime::kFrameTime);
        // Each stage is looked for only once the one before it has passed.
        while (reached < stages.size() && stages[reached].passed(bath)) stages[reached++].at = rt.Time().time;
    }
    // A missed stage blocks those behind it, so the first name reported is the one that went
    // wrong.
    for (const Stage& s : stages) EXPECT_GE(s.at, 0.0) << s.name << ": not reached in order";
    EXPECT_EQ(CurrentSceneName(), "Selection");  // the next button leads back to the choice
}

// The executable plays the same demo and says the bath's lines in order, with a time limit
// and without one (a headless replay then ends by itself after its last event).
TEST(BathDemoTest, AutoplayCommandPrintsTheBathsLinesInOrder) {
    const std::vector<std::string> expected = {"hit is::Toy1", "hit is::ShampooBtl", "hit count::1",
                                               "Sponch Working Complete", "hit count::11", "hit is::Toy2",
                                               "soap Working Complete", "hit is::TowlTool", "Call Next Btn"};
    for (const char* limit : {" --seconds 200", ""}) {
        SCOPED_TRACE(limit);
        // The process number keeps test processes running side by side out of each other's files.
        const std::string out = ::testing::TempDir() + "bath-autoplay-" + std::to_string(::getpid()) + ".txt";
        const std::string settings = ::testing::TempDir() + "bath-autoplay-" + std::to_string(::getpid()) + ".db";  // not the player's own
        const std::string command = "timeout 120 " + std::string(PAWLOUR_BINARY) + " --settings '" + settings +
                                    "' --headless --scene 1bathing --autoplay" + limit + " >'" + out + "' 2>&1";
        // The result is a wait status, not the exit code, so it is checked for a normal exit
        // before the code is taken from it. If the game hangs, timeout ends it with a code other
        // than 0.
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        std::ifstream in(out);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        // Both files go before the order check, which may return early. The next round uses the
        // same names and so starts with fresh settings.
        std::remove(out.c_str());
        std::remove(settings.c_str());
        auto at = lines.begin();
        for (const std::string& want : expected) {
            // Each search starts where the last one matched, so other lines may lie between but
            // none may come too early. Whole lines are compared: "hit count::11" does not count as
            // "hit count::1".
            at = std::find(at, lines.end(), want);
            ASSERT_NE(at, lines.end()) << "missing, or out of order: " << want;
        }
    }
}

}  // namespace
}  // namespace pawlour
