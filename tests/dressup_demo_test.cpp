// The whole dress-up, played from its demo replay through pointer events only, on the real
// scene data: every choice must land, in the demo's order, and the next button must leave.
#include <gtest/gtest.h>
#include "tests/build_tree_paths.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/replay.h"
#include "interaction/dg.h"
#include "platform/components.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene_catalogue.h"
#include "scenes/dressup_scene.h"

namespace pawlour {
namespace {

// A checkpoint of the demo. passed looks at the scene's state after a frame, and at keeps its -1
// until that first succeeds, so a negative time at the end means the stage was not reached.
struct Stage {
    const char* name;
    std::function<bool(DressupScene&)> passed;
    double at = -1.0;  // game time it was first seen
};

const Sprite* Worn(GameObject* o) { return o->Get<SpriteDisplay>()->sprite; }
// A button counts as on the shelf only with both its sprite shown and its dg present, since a worn
// item loses both.
bool OnShelf(GameObject* b) { return b->Get<SpriteDisplay>()->Enabled() && b->Get<dg>(); }

TEST(DressupDemoTest, DemoReplayDressesThePetAndPressesNext) {
    Runtime rt;
    std::string error;
    ASSERT_TRUE(SetUpScenes(rt, PAWLOUR_DATA_DIR, error)) << error;
    auto events = LoadReplay(std::string(PAWLOUR_DATA_DIR) + "/demo/4dressup.replay", error);
    ASSERT_TRUE(events) << error;
    ReplayFeed feed(std::move(*events));
    // Must exist before the demo plays, because the count at the end reads its lines: six entries,
    // for necklace, tutu, tote, pigtails, waves and pigtails again.
    LogCapture log;
    rt.SceneList().Load("4dressup");
    rt.Frame(Runtime::kFrameTime);
    DressupScene& dressup = *DressupScene::instance;

    // Order matters here: both pigtails stages want HairSprt[3], and only the waves stage between
    // them tells the second choice from the first.
    std::vector<Stage> stages = {
        {"heart necklace worn", [](DressupScene& d) { return Worn(d.NaclesRef) == d.NaclesSprt[2]; }},
        {"tutu worn", [](DressupScene& d) { return Worn(d.DressRef) == d.DressSprt[1]; }},
        {"tote carried", [](DressupScene& d) { return Worn(d.BagRef) == d.BagSprt[3]; }},
        {"pigtails worn", [](DressupScene& d) { return Worn(d.HairRef) == d.HairSprt[3] && !OnShelf(d.HairBtn[3]); }},
        {"next button in place", [&rt](DressupScene&) {
             const Vec3 p = rt.Find("nextbtn")->Position();
             return std::abs(p.x - 5.52f) < 1e-3f && std::abs(p.y - 1.51f) < 1e-3f;
         }},
        {"waves worn, pigtails back on the shelf", [](DressupScene& d) {
             return Worn(d.HairRef) == d.HairSprt[2] && OnShelf(d.HairBtn[3]) && !OnShelf(d.HairBtn[2]);
         }},
        {"pigtails again", [](DressupScene& d) { return Worn(d.HairRef) == d.HairSprt[3] && OnShelf(d.HairBtn[2]); }},
        {"next pressed", [&rt](DressupScene&) {
             // Looks at the newest load request only, as the list may hold earlier ones; the empty
             // test has to come before back().
             const auto& asked = rt.SceneList().Requests();
             return !asked.empty() && asked.back() == "Selection";
         }},
    };

    // Both the number of stages passed and the index of the one awaited.
    size_t reached = 0;
    // Runs one second past the last event, so that its effects can still show: a replay ending at
    // 40 s is played to 41 s.
    while (!feed.Done() || rt.Time().time < feed.EndTime() + 1.0) {
        ASSERT_LT(rt.Time().time, 200.0) << "the demo did not end";
        // Takes the events due by the end of the coming frame and queues them before it runs, so
        // that frame handles them.
        for (const TimedEvent& e : feed.TakeDue(rt.Time().realtime + Runtime::kFrameTime))
            rt.InputQueue().Push(e.event);
        rt.Frame(Runtime::kFrameTime);
        // Each stage is looked for only once the one before it has passed.
        while (reached < stages.size() && stages[reached].passed(dressup)) stages[reached++].at = rt.Time().time;
        if (reached == stages.size()) break;  // the next scene may replace this one
    }
    // A stage that never passes holds back those after it, so the first name reported is the one
    // to look into.
    for (const Stage& s : stages) EXPECT_GE(s.at, 0.0) << s.name << ": not reached in order";
    // Each item entered the pet once per drop.
    EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                            [](const std::string& l) { return l.rfind("hit is::", 0) == 0; }),
              6);
}

// A file that can't be opened gives an empty string, which then fails the searches below.
std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A final newline adds no empty line: "a\nb\n" gives "b". Empty text gives "".
std::string LastLine(const std::string& text) {
    std::string last;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) last = line;
    return last;
}

// The executable plays the same demo: the choices in order, then the next button's scene
// load as the last thing it reports.
TEST(DressupDemoTest, AutoplayCommandEndsWithTheNextButtonsLoad) {
    // The process id keeps the files of runs going on at the same time apart.
    const std::string base = ::testing::TempDir() + "dressup-autoplay-" + std::to_string(::getpid());
    // timeout ends a hung run after 120 s of real time with a nonzero status, which the exit check
    // catches. The two streams go to separate files because each is checked for its own last line.
    const std::string command = "timeout 120 " + std::string(PAWLOUR_BINARY) + " --settings '" + base +
                                ".db' --headless --scene 4dressup --autoplay --seconds 200 --seed 7 --log-scenes >'" +
                                base + ".out' 2>'" + base + ".err'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string out = Slurp(base + ".out"), err = Slurp(base + ".err");
    for (const char* suffix : {".out", ".err", ".db"}) std::remove((base + suffix).c_str());

    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // The search resumes at the line last matched, not after it. That works because neighbouring
    // entries in the list differ, so one line can't satisfy two in a row; other lines may lie
    // between.
    auto at = lines.begin();
    for (const char* want : {"hit is::2", "HitObjNo:2", "hit is::1", "HitObjNo:1", "hit is::3", "HitObjNo:3",
                             "hit is::3", "HitObjNo:3", "hit is::2", "HitObjNo:2", "hit is::3", "HitObjNo:3"}) {
        at = std::find(at, lines.end(), want);
        ASSERT_NE(at, lines.end()) << "missing, or out of order: " << want;
    }

    // This runtime plays nothing; it only tells whether the build list includes Selection, which
    // decides the ending to expect.
    Runtime rt;
    std::string error;
    ASSERT_TRUE(SetUpScenes(rt, PAWLOUR_DATA_DIR, error)) << error;
    const auto& build = rt.SceneList().Build();
    if (std::find(build.begin(), build.end(), "Selection") != build.end()) {
        EXPECT_EQ(LastLine(err), "scene Selection") << err;
    } else {
        EXPECT_EQ(LastLine(out),
                  "Scene 'Selection' couldn't be loaded because it is not in the build; the running scene keeps running");
        EXPECT_EQ(LastLine(err), "scene 4dressup") << err;
    }
}

}  // namespace
}  // namespace pawlour
