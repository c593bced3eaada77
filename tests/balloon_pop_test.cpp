// The balloon pop: the spawner on small scenes of its own (which templates it clones, where,
// how often, and what it does with bad data), and the real "Shapes" scene played through
// pointer input.
#include <gtest/gtest.h>
#include "platform/build_tree.h"

#include <algorithm>
#include <string>
#include <vector>

#include "economy/score_handling.h"
#include "minigames/balloon.h"
#include "minigames/mini_game1.h"
#include "platform/components.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene_catalogue.h"
#include "platform/settings.h"
#include "common/selected_flaver.h"

namespace pawlour {
namespace {

// A spawner 4 units wide at x = 2, y = -3, with templates under a hidden holder; a wallet
// when asked for.
class SpawnerTest : public ::testing::Test {
protected:
    // The templates hang under an inactive holder, so they are inactive in the scene themselves,
    // while clones made at the top of the scene are live. The order of the names is the template
    // numbering: {"A", "B", "C"} gives A number 0, B number 1 and C number 2, the numbers that
    // OnClickBaloon takes.
    void Build(const std::vector<std::string>& templates, bool withWallet = false) {
        GameObject& holder = rt.Create("Templates");
        holder.SetActive(false);
        GameObject& spawner = rt.Create("Spawner");
        spawner.SetPosition({2.f, -3.f, 0.5f});
        // A box 4 wide centred on x = 2 reaches from 2 - 2 = 0 to 2 + 2 = 4, the band the spawn
        // test expects from BandLeft and BandRight.
        spawner.Add<BoxCollider>().size = {4.f, 0.4f, 1.f};
        game = &spawner.Add<MiniGame1>();
        for (const std::string& name : templates) game->AllFruit.push_back(&rt.Create(name, &holder));
        if (withWallet) {
            GameObject& coin = rt.Create("Coin", &holder);
            rt.Create("coins").Add<AudioSource>();
            GameObject& score = rt.Create("Score");
            score.Add<SpriteTextMesh>();
            wallet = &score.Add<ScoreHandling>();
            wallet->_refPrefab = &coin;
            // One object serves as bar, coin parent and starting point, so the tests can count
            // flying coins as the children of the wallet's own object.
            wallet->_ScoreBar = wallet->_ParentObj = wallet->Generate_Pos = &score;
        }
    }

    // The balloons spawned so far: clones at the top of the scene.
    std::vector<GameObject*> Spawned(const std::string& name) {
        // Clones carry their template's name, so the name alone would also find the template.
        // Having no parent is what tells them apart, which works only for templates that Build put
        // under the holder.
        std::vector<GameObject*> out;
        for (GameObject* o : rt.FindAll(name))
            if (!o->Parent()) out.push_back(o);
        return out;
    }

    // Declared before the runtime, so it is built first and destroyed last, and its life covers
    // whatever the runtime logs while starting up or shutting down.
    LogCapture log;
    Runtime rt;
    MiniGame1* game = nullptr;
    ScoreHandling* wallet = nullptr;
};

// Template 0 must never be cloned, however long the game runs. The run is long enough for both
// other templates to turn up often, and the seed makes the random choices repeatable.
TEST_F(SpawnerTest, OnlyLaterTemplatesSpawnAcrossTheBandAtTheSpawnersHeight) {
    Build({"A", "B", "C"});
    rt.Rng().Seed(3);
    rt.Advance(0.95f);
    EXPECT_TRUE(Spawned("B").empty() && Spawned("C").empty()) << "the first balloon comes after 1 s";
    rt.Advance(120.f);
    EXPECT_TRUE(Spawned("A").empty());
    std::vector<GameObject*> all = Spawned("B");
    // Taken before the C balloons are appended to the same list, so that all.size() - bs below is
    // the number of C balloons alone.
    const size_t bs = all.size();
    for (GameObject* c : Spawned("C")) all.push_back(c);
    EXPECT_GT(bs, 20u);
    EXPECT_GT(all.size() - bs, 20u);
    // 1 s, then one every 1 to 2 s: 80 to 120 balloons in 121 s.
    EXPECT_GE(all.size(), 80u);
    EXPECT_LE(all.size(), 121u);
    for (GameObject* b : all) {
        EXPECT_GE(b->Position().x, 0.f);
        EXPECT_LE(b->Position().x, 4.f);
        EXPECT_FLOAT_EQ(b->Position().y, -3.f);
        EXPECT_FLOAT_EQ(b->Position().z, 0.5f);
        EXPECT_TRUE(b->ActiveInHierarchy());
    }
    EXPECT_FLOAT_EQ(game->BandLeft(), 0.f);
    EXPECT_FLOAT_EQ(game->BandRight(), 4.f);
}

TEST_F(SpawnerTest, BalloonsKeepComingWhileTheGameIsPaused) {
    Build({"A", "B", "C"});
    rt.Time().timeScale = 0.f;
    rt.Advance(11.f);
    // Holds for any random draw: with the first balloon at 1 s and the widest gap of 2 s, balloons
    // come at 1, 3, 5, 7 and 9 s, which is five before the 11 s are over.
    EXPECT_GE(Spawned("B").size() + Spawned("C").size(), 5u);
}

// Each round checks the total in memory and the saved one straight after the click, before any
// coin has flown, so the money must not depend on the animation finishing.
TEST_F(SpawnerTest, APopAddsOneCoinAndFliesThree) {
    Build({"A", "B", "C"}, /*withWallet=*/true);
    rt.Frame(Runtime::kFrameTime);
    for (int pop = 1; pop <= 3; ++pop) {
        // Alternates between the templates that can spawn: pops 1, 2 and 3 give numbers 2, 1 and
        // 2, and never 0.
        game->OnClickBaloon(pop % 2 + 1);
        EXPECT_EQ(wallet->MainScore, pop);
        EXPECT_EQ(Settings().GetInt("TotalScore"), pop);
        rt.Advance(0.35f);
        EXPECT_EQ(static_cast<int>(Spawned("Coin").size()), 0) << "coins fly under their parent";
        // Three in each round, not 3, 6 and 9: the coins of the previous pop must be gone after
        // the further 1.2 s at the end of the round.
        EXPECT_EQ(wallet->Object().ChildCount(), 3);
        rt.Advance(1.2f);
    }
    // One sound for each pop, not one for each of the nine coins.
    EXPECT_EQ(Find("coins")->Get<AudioSource>()->PlayCount(), 3);
    EXPECT_NE(game->AllFruit[1], nullptr);
    EXPECT_FALSE(game->AllFruit[1]->IsRemoved()) << "a pop leaves the template for the next balloons";
}

// What the Part leaves open: a warning, no crash, no coin lost or invented.
TEST_F(SpawnerTest, BadNumbersEarnNothingAndAreSaid) {
    Build({"A", "B", "C"}, /*withWallet=*/true);
    rt.Frame(Runtime::kFrameTime);
    // With three templates the valid numbers are 0 to 2, so these are one below the range, the
    // first one past its end, and one far beyond it.
    for (int no : {-1, 3, 40}) {
        SCOPED_TRACE(no);
        // Drops the lines of the previous number, so the warning looked for below has to come from
        // this click.
        log.Clear();
        game->OnClickBaloon(no);
        EXPECT_EQ(wallet->MainScore, 0);
        EXPECT_TRUE(log.Has("MiniGame1: no balloon template " + std::to_string(no) + "; no coin"));
    }
    EXPECT_EQ(Settings().GetInt("TotalScore"), 0);
}

// One template is as useless as none, because number 0 is never spawned. Each case gets a runtime
// and a log of its own, so the count of one warning covers that case's 10 s only: the spawner must
// not repeat it at each balloon that would have been due.
TEST_F(SpawnerTest, FewerThanTwoTemplatesSpawnNothingAndSaySoOnce) {
    for (const std::vector<std::string>& templates : {std::vector<std::string>{}, std::vector<std::string>{"A"}}) {
        SCOPED_TRACE(templates.size());
        Runtime fresh;
        LogCapture lines;
        GameObject& spawner = fresh.Create("Spawner");
        spawner.Add<BoxCollider>();
        MiniGame1& g = spawner.Add<MiniGame1>();
        for (const std::string& name : templates) g.AllFruit.push_back(&fresh.Create(name));
        fresh.Advance(10.f);
        EXPECT_EQ(lines.Count("MiniGame1: AllFruit needs two or more balloon templates; no balloons come"), 1);
        // The templates stand at the top of the scene here, so a clone of A would raise this
        // count: it must stay 0 for the empty list and 1 for the single template.
        EXPECT_EQ(fresh.FindAll("A").size(), templates.size());
    }
}

TEST_F(SpawnerTest, ARemovedTemplateIsSkippedAndTheOthersGoOn) {
    Build({"A", "B", "C"}, /*withWallet=*/true);
    // Removed before the first frame, so no B balloon can have come earlier. Its entry stays in
    // the list, which keeps C at number 2.
    rt.Remove(*game->AllFruit[1]);
    rt.Advance(30.f);
    EXPECT_TRUE(Spawned("B").empty());
    EXPECT_GE(Spawned("C").size(), 5u);
    EXPECT_GE(log.Count("MiniGame1: balloon template 1 is gone; nothing spawned"), 1);
    // A balloon of it already in the air still earns its coin.
    game->OnClickBaloon(1);
    // Number 1 is still within the list, and that is what earns the coin, unlike the numbers
    // outside it in the test above.
    EXPECT_EQ(wallet->MainScore, 1);
}

// ---- The real scene -------------------------------------------------------------------------

class ShapesTest : public ::testing::Test {
protected:
    // Sets the flavour before the scene is loaded, since the scene chooses its balloon set by it.
    // It returns void because the ASSERT macros leave the function with a plain return.
    void Load(int flavour = 1) {
        selection::SelectedFlaver = flavour;
        std::string error;
        ASSERT_TRUE(SetUpScenes(rt, PAWLOUR_DATA_DIR, error)) << error;
        rt.Rng().Seed(7);
        ASSERT_TRUE(rt.SceneList().Load("Shapes"));
        rt.Frame(Runtime::kFrameTime);
        ASSERT_FALSE(rt.SceneList().LastError()) << *rt.SceneList().LastError();
        ASSERT_NE(ScoreHandling::instance, nullptr);
    }
    // The flavour is a global that outlives the fixture, so a test that leaves it at 9 would
    // otherwise choose the set for the tests after it.
    void TearDown() override { selection::SelectedFlaver = 1; }

    // The live balloons, in creation order.
    std::vector<Balloon*> Balloons() {
        std::vector<Balloon*> out;
        for (GameObject* o : rt.Objects())
            if (auto* b = o->Get<Balloon>(); b && o->ActiveInHierarchy()) out.push_back(b);
        return out;
    }
    // Press and release go into separate frames, so the game sees the pointer down for one frame
    // before it comes up. A tap therefore costs two frames, in which balloons keep moving.
    void Tap(Vec2 p) {
        rt.InputQueue().Push({InputEvent::Kind::Down, p});
        rt.Frame(Runtime::kFrameTime);
        rt.InputQueue().Push({InputEvent::Kind::Up, p});
        rt.Frame(Runtime::kFrameTime);
    }

    LogCapture log;
    Runtime rt;
};

TEST_F(ShapesTest, APressedBalloonPopsIntoABurstAndACoin) {
    Load();
    rt.Advance(5.f);
    std::vector<Balloon*> up = Balloons();
    ASSERT_FALSE(up.empty());
    GameObject& balloon = up.front()->Object();
    const std::string name = balloon.Name();
    // Name and position are copied before the tap, because the tap removes the balloon.
    const Vec3 at = balloon.Position();
    ASSERT_GT(at.y, -5.f) << "on screen by now";
    Tap({at.x, at.y + 0.35f});
    EXPECT_TRUE(balloon.IsRemoved());
    EXPECT_TRUE(log.Has("popped::" + name));
    EXPECT_EQ(ScoreHandling::instance->MainScore, 1);
    EXPECT_EQ(Settings().GetInt("TotalScore"), 1);
    GameObject* burst = nullptr;
    // As with the balloons, the burst in play is the one without a parent.
    for (GameObject* o : rt.FindAll("PopBurst"))
        if (!o->Parent()) burst = o;
    ASSERT_NE(burst, nullptr);
    EXPECT_TRUE(burst->Get<ParticleSystem>()->IsPlaying());
    EXPECT_EQ(Find("pop")->Get<AudioSource>()->PlayCount(), 1);
    rt.Advance(0.3f);
    EXPECT_EQ(Find("FlyingCoins")->ChildCount(), 3);
    EXPECT_EQ(Find("Score")->Get<SpriteTextMesh>()->text, "1");
}

TEST_F(ShapesTest, BalloonsRiseAndLeaveAboveTheScreen) {
    Load();
    rt.Advance(3.f);
    std::vector<Balloon*> up = Balloons();
    ASSERT_FALSE(up.empty());
    GameObject& first = up.front()->Object();
    const float y0 = first.Position().y;
    rt.Advance(1.f);
    EXPECT_GT(first.Position().y, y0 + 1.f);
    // That makes 18 s in all. The oldest balloon must have removed itself by then, which is what
    // keeps the number of live ones bounded.
    rt.Advance(14.f);
    EXPECT_TRUE(first.IsRemoved());
    EXPECT_LE(Balloons().size(), 12u);
}

// Flavour 9 has no set of its own and falls back to the round balloons. Each row loads the scene
// into a new runtime, so no object of the previous row can be found by name.
TEST_F(ShapesTest, TheSelectionsNumberPicksTheBalloonSet) {
    struct Row {
        int flavour;
        const char* shown;
        const char* hidden;
    };
    for (const Row& row : {Row{1, "RoundBalloons", "ShapeBalloons"}, Row{2, "ShapeBalloons", "RoundBalloons"},
                           Row{9, "RoundBalloons", "ShapeBalloons"}}) {
        SCOPED_TRACE(row.flavour);
        Runtime fresh;
        selection::SelectedFlaver = row.flavour;
        std::string error;
        ASSERT_TRUE(SetUpScenes(fresh, PAWLOUR_DATA_DIR, error)) << error;
        fresh.SceneList().Load("Shapes");
        fresh.Frame(Runtime::kFrameTime);
        EXPECT_TRUE(fresh.Find(row.shown)->ActiveInHierarchy());
        EXPECT_FALSE(fresh.Find(row.hidden)->ActiveInHierarchy());
    }
}

// The Selection scene's balloon button opens the balloons; its numbered next picks the set.
TEST_F(ShapesTest, TheSelectionOpensTheBalloonsWithItsNumber) {
    std::string error;
    ASSERT_TRUE(SetUpScenes(rt, PAWLOUR_DATA_DIR, error)) << error;
    rt.SceneList().Load("Selection");
    rt.Frame(Runtime::kFrameTime);
    // A copy, since the tap leads to another scene and the button goes with the old one.
    const Vec3 button = rt.Find("BalloonBtn")->Position();
    Tap({button.x, button.y});
    rt.Frame(Runtime::kFrameTime);
    ASSERT_EQ(CurrentSceneName(), "Shapes");
    EXPECT_TRUE(rt.Find("RoundBalloons")->ActiveInHierarchy());

    rt.SceneList().Load("Selection");
    rt.Frame(Runtime::kFrameTime);
    // Sends the message by its name with the number 2, in place of a press on a numbered button.
    rt.Find("SelectionScene")->SendMessage("OnClickNext", 2);
    rt.Advance(0.1f);
    ASSERT_EQ(CurrentSceneName(), "Shapes");
    EXPECT_TRUE(rt.Find("ShapeBalloons")->ActiveInHierarchy());
    EXPECT_FALSE(rt.Find("RoundBalloons")->ActiveInHierarchy());
}

TEST_F(ShapesTest, HomeGoesBackToTheSelection) {
    Load();
    Tap({-8.1f, 4.2f});
    const auto& asked = rt.SceneList().Requests();
    ASSERT_FALSE(asked.empty());
    // The request and the change of scene are checked apart: the tap only has to ask, and the
    // scene is looked at after a further frame.
    EXPECT_EQ(asked.back(), "Selection");
    rt.Frame(Runtime::kFrameTime);
    EXPECT_EQ(CurrentSceneName(), "Selection");
}

}  // namespace
}  // namespace pawlour
