// The locked hearts and stars of the real activity choice, played with taps: the coin popup
// pays for them or refuses, and its watch button hands over to the watch popup for the same
// lock.
#include <gtest/gtest.h>
#include "platform/build_tree.h"

#include <string>

#include "economy/item_locks.h"
#include "economy/score_handling.h"
#include "platform/components.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene_catalogue.h"
#include "platform/settings.h"

namespace pawlour {
namespace {

constexpr Vec2 kHearts{0.f, -3.3f};
constexpr Vec2 kBuy{-1.3f, -1.15f};
constexpr Vec2 kWatchInstead{1.3f, -1.15f};

// A fresh game in the activity choice with `coins` saved.
struct Choice {
    explicit Choice(int coins) { Enter(coins); }
    void Enter(int coins) {
        std::string error;
        ASSERT_TRUE(SetUpScenes(rt, PAWLOUR_DATA_DIR, error)) << error;
        rt.Settings().SetInt("TotalScore", coins);
        rt.SceneList().Load("Selection");
        rt.Frame(Runtime::kFrameTime);
        ASSERT_FALSE(rt.SceneList().LastError()) << *rt.SceneList().LastError();
    }
    void Tap(Vec2 at) {
        rt.InputQueue().Push({InputEvent::Kind::Down, at});
        rt.Frame(Runtime::kFrameTime);
        rt.InputQueue().Push({InputEvent::Kind::Up, at});
        rt.Frame(Runtime::kFrameTime);
    }
    [[nodiscard]] static bool Shown(const char* name) { return Find(name)->ActiveInHierarchy(); }
    [[nodiscard]] static std::string Counter() { return Find("Score")->Get<SpriteTextMesh>()->text; }

    LogCapture log;
    Runtime rt;
};

TEST(SelectionLocksTest, TheCoinPopupOpensTheHeartsOnlyForTheirPrice) {
    struct Case {
        int coins;
        bool opens;
        const char* line;
        const char* counter;
    };
    const Case cases[] = {
        {30, true, "deduct score::30", "0"},
        {29, false, "Not Enough Score Please Watch Vedio and Get more Score", "29"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        Choice game(c.coins);
        auto& rt = game.rt;
        auto Tap = [&](Vec2 at) { game.Tap(at); };
        auto Shown = Choice::Shown;
        Tap(kHearts);  // the padlock takes the press
        ASSERT_TRUE(Shown("ScorePopUp"));
        EXPECT_TRUE(rt.SceneList().Requests().back() != "Shapes");
        Tap(kBuy);
        EXPECT_TRUE(game.log.Has(c.line));
        EXPECT_EQ(Choice::Counter(), c.counter);
        EXPECT_EQ(rt.Settings().GetInt("TotalScore"), c.coins >= 30 ? 0 : c.coins);
        EXPECT_EQ(rt.Settings().GetInt("LockHearts"), c.opens ? 1 : 0);
        EXPECT_EQ(Shown("ScorePopUp"), !c.opens);
        EXPECT_EQ(Find("LockHearts") == nullptr, c.opens);
        if (c.opens) {
            Tap(kHearts);  // now the button itself
            EXPECT_EQ(rt.SceneList().Requests().back(), "Shapes");
        }
    }
}

TEST(SelectionLocksTest, WatchingInsteadOpensTheWatchPopupForTheSameLock) {
    Choice game(0);
    auto& rt = game.rt;
    auto Tap = [&](Vec2 at) { game.Tap(at); };
    auto Shown = Choice::Shown;
    Tap(kHearts);
    Tap(kWatchInstead);
    EXPECT_FALSE(Shown("ScorePopUp"));
    EXPECT_TRUE(Shown("WatchAdsPop"));
    EXPECT_TRUE(Shown("UiLayer"));
    EXPECT_EQ(WatchAdsPopUpControll::_refAdsPopObj, Find("LockHearts"));
    // The reward, as the dispatcher delivers it, opens the hearts and closes the popup.
    Find("WatchBtn")->SendMessage("VideoWatches");
    rt.Frame(Runtime::kFrameTime);
    EXPECT_EQ(rt.Settings().GetInt("LockHearts"), 1);
    EXPECT_FALSE(Shown("WatchAdsPop"));
    EXPECT_FALSE(Shown("UiLayer"));
    Tap(kHearts);
    EXPECT_EQ(rt.SceneList().Requests().back(), "Shapes");
}

}  // namespace
}  // namespace pawlour
