// The menus end to end on the real data: their demo replays played through pointer events,
// the way from the first scene to the bath, and the scene map (every scene of the build
// loads, is reached from the first one by buttons, and leads somewhere).
#include <gtest/gtest.h>
#include "tests/build_tree_paths.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <set>
#include <unistd.h>
#include <string>
#include <vector>

#include "app/replay.h"
#include "platform/components.h"
#include "platform/runtime.h"
#include "platform/scene_catalogue.h"
#include "platform/settings.h"
#include "platform/url_opener.h"
#include "shell/outside_links.h"
#include "common/parental_gate.h"
#include "shell/selection_scene.h"

namespace pawlour {
namespace {

/// Plays `replay` from the start of `first` (or of the build); calls `watch` after every
/// frame; returns the scenes that ran, in order.
std::vector<std::string> Play(Runtime& rt, const std::string& replay, const std::string& first,
                              const std::function<void()>& watch = [] {}) {
    std::string error;
    EXPECT_TRUE(SetUpScenes(rt, PAWLOUR_DATA_DIR, error)) << error;
    auto events = LoadReplay(std::string(PAWLOUR_DATA_DIR) + "/demo/" + replay + ".replay", error);
    EXPECT_TRUE(events) << error;
    if (!events) return {};
    ReplayFeed feed(std::move(*events));
    rt.SceneList().Load(first.empty() ? rt.SceneList().Build().front() : first);
    std::vector<std::string> ran;
    while (!feed.Done() || rt.Time().time < feed.EndTime() + 2.0) {
        for (const TimedEvent& e : feed.TakeDue(rt.Time().realtime + Runtime::kFrameTime)) rt.InputQueue().Push(e.event);
        rt.Frame(Runtime::kFrameTime);
        if (ran.empty() || ran.back() != CurrentSceneName()) ran.push_back(CurrentSceneName());
        watch();
    }
    return ran;
}

TEST(MenusDemo, MainMenuDemoFoldsTheRowSwitchesSoundPassesTheGateAndPlays) {
    AudioListener::volume = 1.f;
    OutsideLinks::more_games = "https://games.example/more";
    RecordingUrlOpener opener;
    UrlOpenerScope use(opener);
    Runtime rt;
    float quietest = 1.f;
    float widest = 0.f;  // how far the option row opened
    const auto ran = Play(rt, "MainMenu", "MainMenu", [&] {
        quietest = std::min(quietest, AudioListener::volume);
        if (GameObject* sound = Find("sound-ON")) widest = std::max(widest, sound->LocalScale().x);
    });
    OutsideLinks::more_games = "";
    EXPECT_EQ(ran, (std::vector<std::string>{"MainMenu", "Selection"}));
    EXPECT_EQ(opener.opened, std::vector<std::string>{"https://games.example/more"});
    EXPECT_EQ(rt.Settings().GetInt("privacy"), 1);
    EXPECT_EQ(quietest, 0.f);
    EXPECT_EQ(AudioListener::volume, 1.f);
    EXPECT_EQ(widest, 1.f);
}

TEST(MenusDemo, SelectionDemoPicksTheBath) {
    Runtime rt;
    EXPECT_EQ(Play(rt, "Selection", "Selection"), (std::vector<std::string>{"Selection", "1bathing"}));
}

TEST(MenusDemo, FromTheFirstSceneToTheBathByPresses) {
    Runtime rt;
    const auto ran = Play(rt, "path-to-bath", "");
    ASSERT_GE(ran.size(), 2u);
    EXPECT_EQ(ran[ran.size() - 2], "Selection");
    EXPECT_EQ(ran.back(), "1bathing");
}

std::vector<std::string> ShownButtons() {
    std::vector<std::string> names;
    for (GameObject* o : Runtime::Current().Objects())
        if (o->ActiveInHierarchy() && o->Get<SpriteButton>() && o->Get<SpriteButton>()->Enabled())
            names.push_back(o->Name());
    return names;
}

// Presses the buttons `path` one after another in a fresh load of `scene`, waiting a moment
// after each (some ways out are scheduled, such as the spinner's way back to its menu);
// returns the scenes asked for meanwhile.
std::vector<std::string> PressAlong(Runtime& rt, const std::string& scene, const std::vector<std::string>& path) {
    rt.SceneList().Load(scene);
    rt.Frame(Runtime::kFrameTime);
    const size_t before = rt.SceneList().Requests().size();
    for (const std::string& name : path) {
        if (CurrentSceneName() != scene || !Find(name)) break;
        Find(name)->Get<SpriteButton>()->Press();
        rt.Advance(1.5f);
        // A way behind the parental gate is a way for the grown-up who answers it.
        if (ParentalGate* gate = ParentalGate::Showing()) {
            for (char digit : std::to_string(gate->First() * gate->Second())) gate->OnClickKey(digit == '0' ? 10 : digit - '0');
            rt.Advance(1.5f);
        }
    }
    const auto& asked = rt.SceneList().Requests();
    return {asked.begin() + static_cast<long>(before), asked.end()};
}

// Every button that shows in a scene is pressed in a fresh load of it, and where a press
// only opens a panel, every button that shows then as well; a press that asks for a scene
// is a way there. From the first scene every scene must be reached, and every scene must
// have a way out.
TEST(SceneMap, EveryScenesLoadsIsReachedAndLeadsOn) {
    Runtime rt;
    rt.Settings().SetInt("privacy", 1);  // the consent panel would hide the menu's buttons
    rt.Settings().SetInt("rateus", 1);   // and so would the rate prompt
    std::string error;
    ASSERT_TRUE(SetUpScenes(rt, PAWLOUR_DATA_DIR, error)) << error;
    const std::vector<std::string> build = rt.SceneList().Build();
    std::map<std::string, std::set<std::string>> ways;
    for (const std::string& scene : build) {
        SCOPED_TRACE(scene);
        rt.SceneList().Load(scene);
        rt.Frame(Runtime::kFrameTime);
        ASSERT_FALSE(rt.SceneList().LastError()) << *rt.SceneList().LastError();
        ASSERT_EQ(CurrentSceneName(), scene);
        if (ShownButtons().empty()) {  // a scene without buttons leads on by itself (the first scene)
            const size_t before = rt.SceneList().Requests().size();
            rt.Advance(3.f);
            const auto& asked = rt.SceneList().Requests();
            ways[scene].insert(asked.begin() + static_cast<long>(before), asked.end());
        }
        for (const std::string& first : ShownButtons()) {
            const auto asked = PressAlong(rt, scene, {first});
            ways[scene].insert(asked.begin(), asked.end());
            if (!asked.empty() || CurrentSceneName() != scene) continue;
            for (const std::string& second : ShownButtons()) {
                const auto then = PressAlong(rt, scene, {first, second});
                ways[scene].insert(then.begin(), then.end());
            }
        }
        ways[scene].erase("");  // the generic next button's empty name leads nowhere
        EXPECT_FALSE(ways[scene].empty()) << scene << " is a dead end";
    }
    std::set<std::string> reached = {build.front()};
    std::deque<std::string> next = {build.front()};
    while (!next.empty()) {
        for (const std::string& to : ways[next.front()])
            if (reached.insert(to).second) next.push_back(to);
        next.pop_front();
    }
    for (const std::string& scene : build) EXPECT_TRUE(reached.count(scene)) << scene << " is not reached";
    // The window makes the art of the scenes a scene may lead to while it runs, as
    // build.json's "next" lists them: a way it does not list would stall the switch.
    for (const auto& [from, tos] : ways) {
        const auto& listed = rt.SceneList().Followers(from);
        for (const std::string& to : tos)
            EXPECT_NE(std::find(listed.begin(), listed.end(), to), listed.end())
                << from << " leads to " << to << ", which its \"next\" in data/build.json does not list";
    }
    SelectionScene::SelectedFlaver = 1;
}

struct GameRun {
    int code = -1;
    std::vector<std::string> scenes;  // the `scene NAME` lines of --log-scenes, in order
};

GameRun RunPawlour(const std::string& args) {
    const std::string out = ::testing::TempDir() + "menus-run-" + std::to_string(::getpid()) + ".txt";
    const std::string settings = ::testing::TempDir() + "menus-run-" + std::to_string(::getpid()) + ".db";
    std::remove(settings.c_str());  // a first run: not the player's own settings
    const std::string command = "timeout 120 " + std::string(PAWLOUR_BINARY) + " --settings '" + settings +
                                "' --headless --log-scenes " + args + " >/dev/null 2>'" + out + "'";
    const int status = std::system(command.c_str());
    GameRun run;
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("scene ", 0) == 0) run.scenes.push_back(line.substr(6));
    std::remove(out.c_str());
    std::remove(settings.c_str());
    return run;
}

TEST(MenusDemo, AutoplayOfBothMenusEndsInTheSceneItLeadsTo) {
    struct Case { const char* scene; const char* ends; };
    for (const Case& c : {Case{"MainMenu", "Selection"}, Case{"Selection", "1bathing"}}) {
        SCOPED_TRACE(c.scene);
        const GameRun run = RunPawlour(std::string("--scene ") + c.scene + " --autoplay");
        EXPECT_EQ(run.code, 0);
        EXPECT_EQ(run.scenes, (std::vector<std::string>{c.scene, c.ends}));
    }
}

TEST(MenusDemo, FromTheFirstSceneToTheBathThroughTheExecutable) {
    const GameRun run = RunPawlour("--seconds 60 --replay " + std::string(PAWLOUR_DATA_DIR) + "/demo/path-to-bath.replay");
    EXPECT_EQ(run.code, 0);
    ASSERT_GE(run.scenes.size(), 3u);
    EXPECT_EQ(run.scenes[run.scenes.size() - 2], "Selection");
    EXPECT_EQ(run.scenes.back(), "1bathing");
}

// Once rated, the back key opens the exit panel; its yes ends the game at once with exit
// code 0 (the screenshot due later is never taken), and what was stored is kept.
TEST(MenusDemo, ExitPanelEndsTheProgramCleanly) {
    const std::string base = ::testing::TempDir() + "menus-exit-" + std::to_string(::getpid());
    std::remove((base + ".db").c_str());
    SettingsStore::OpenFile(base + ".db")->SetInt("rateus", 1);
    std::ofstream(base + ".replay") << "1.0 down 2 -1.7\n1.1 up 2 -1.7\n"  // the consent's OK
                                    << "2.0 key back\n2.5 key back\n"  // the first only clears the flag
                                    << "3.0 down 2 -1.7\n3.1 up 2 -1.7\n";  // yes, leave
    const std::string command = "timeout 120 " + std::string(PAWLOUR_BINARY) + " --settings '" + base +
                                ".db' --headless --scene MainMenu --seconds 30 --replay '" + base +
                                ".replay' --screenshot '" + base + ".png' --at 20 >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(std::ifstream(base + ".png").good());
    auto kept = SettingsStore::OpenFile(base + ".db");
    EXPECT_EQ(kept->GetInt("privacy"), 1);
    EXPECT_EQ(kept->GetInt("rateus"), 1);
    for (const char* ext : {".db", ".replay", ".png"}) std::remove((base + ext).c_str());
}

TEST(SceneMap, EveryCatalogueSceneStartsThroughTheExecutable) {
    for (const char* scene : {"MainMenu", "Selection", "1bathing", "2spa", "3makeup", "4dressup", "Scene7", "Shapes",
                              "GamePlay", "MainScene"}) {
        SCOPED_TRACE(scene);
        const GameRun run = RunPawlour(std::string("--seconds 3 --scene ") + scene);
        EXPECT_EQ(run.code, 0);
        EXPECT_EQ(run.scenes, std::vector<std::string>{scene});
    }
}

}  // namespace
}  // namespace pawlour
