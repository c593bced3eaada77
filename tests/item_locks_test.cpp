// The item locks and their popups on small rooms built in code: what a lock opens, what the
// coin unlock opens, the price check, the watch popup in each scene, and a reward that comes
// back after its scene was left.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "economy/item_locks.h"
#include "economy/score_handling.h"
#include "interaction/dg.h"
#include "platform/components.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/settings.h"

namespace pawlour {
namespace {

// Which input components a control carries.
struct Parts {
    bool spriteButton = false, collider = false, uiButton = false, drag = false;
};

// A locked control with its input switched off, and its lock overlay as a child. An armed
// lock keeps its component disabled, as the scenes keep theirs, so it waits for a reward.
GameObject& LockedControl(Runtime& rt, const std::string& control, const std::string& lock, Parts parts,
                          Parts lockParts = {}, bool armed = true) {
    GameObject& item = rt.Create(control);
    if (parts.spriteButton) item.Add<SpriteButton>().SetEnabled(false);
    if (parts.collider) item.Add<BoxCollider>().SetEnabled(false);
    if (parts.uiButton) item.Add<UIButton>().SetEnabled(false);
    if (parts.drag) {
        item.Add<SpriteDisplay>();  // dg raises its sprite when pressed
        item.Add<dg>().SetEnabled(false);
    }
    GameObject& overlay = rt.Create(lock, &item);
    overlay.SetActive(false);
    if (lockParts.spriteButton) overlay.Add<SpriteButton>();
    if (lockParts.collider) overlay.Add<BoxCollider>();
    if (lockParts.uiButton) overlay.Add<UIButton>();
    overlay.Add<WatchAdsPopHandle>().SetEnabled(!armed);
    overlay.SetActive(true);
    return item;
}

// A room of an unlocking scene: two armed locks, the watch popup with its watch button, the
// layer behind it, and a wallet.
std::optional<std::string> BuildRoom(Runtime& rt) {
    const Parts all{true, true, true, true};
    GameObject& first = LockedControl(rt, "Lashes4", "LockLashes4", all);
    GameObject& second = LockedControl(rt, "Blush4", "LockBlush4", all);
    GameObject& layer = rt.Create("UiLayer");
    layer.SetActive(false);
    GameObject& pop = rt.Create("WatchAdsPop");
    pop.SetActive(false);
    rt.Create("WatchBtn", &pop).Add<ConsumeAbleAds>();
    auto& popups = rt.Create("Popups").Add<WatchAdsPopUpControll>();
    popups.WatchAdsPop = &pop;
    popups.UiLayer = &layer;
    popups.AdsObj = {first.FindChild("LockLashes4"), second.FindChild("LockBlush4")};
    GameObject& score = rt.Create("Score");
    score.Add<SpriteTextMesh>();
    score.Add<ScoreHandling>();
    rt.Create("PriceCheck").Add<ScoreLocking>().ScoreForLock = 30;
    return std::nullopt;
}

// A runtime whose scenes are all that room, by the names the popups compare.
struct Room {
    explicit Room(const std::string& scene) {
        rt.SceneList().SetBuild({"3makeup", "4dressup", "Selection", "2spa"});
        rt.SceneList().SetBuilder([](Runtime& r, const std::string&) { return BuildRoom(r); });
        Enter(scene);
    }
    void Enter(const std::string& scene) {
        rt.SceneList().Load(scene);
        rt.Frame(Runtime::kFrameTime);  // the scene loads and its controllers start
    }
    [[nodiscard]] bool Shown(const char* name) const { return Find(name)->ActiveSelf(); }
    [[nodiscard]] static bool Usable(const char* control) {
        GameObject* o = Find(control);
        return o->Get<SpriteButton>()->Enabled() && o->Get<BoxCollider>()->Enabled() &&
               o->Get<UIButton>()->Enabled() && o->Get<dg>()->Enabled();
    }
    [[nodiscard]] static ConsumeAbleAds& WatchButton() { return *Find("WatchBtn")->Get<ConsumeAbleAds>(); }

    LogCapture log;
    Runtime rt;
};

TEST(ItemLockTest, AnActivatedLockOpensWhatItsParentHasStoresItsNameAndLeaves) {
    struct Case {
        const char* name;
        Parts parent;
    };
    const Case cases[] = {
        {"a make-up option: button and collider", {true, true, false, false}},
        {"a dress-up item: only its dg", {false, false, false, true}},
        {"every kind of input", {true, true, true, true}},
        {"nothing to open", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime rt;
        GameObject& item = LockedControl(rt, "Item", "LockItem", c.parent, {}, /*armed=*/false);
        rt.Frame(Runtime::kFrameTime);
        EXPECT_EQ(rt.Settings().GetInt("LockItem"), 1);
        EXPECT_EQ(rt.Find("LockItem"), nullptr);
        auto* button = item.Get<SpriteButton>();
        auto* collider = item.Get<BoxCollider>();
        auto* ui = item.Get<UIButton>();
        auto* drag = item.Get<dg>();
        EXPECT_TRUE(!button || button->Enabled());
        EXPECT_TRUE(!collider || collider->Enabled());
        EXPECT_TRUE(!ui || ui->Enabled());
        EXPECT_TRUE(!drag || drag->Enabled());
    }
}

TEST(ItemLockTest, RewardedVideoAdCallerCountsAsWatchedWhenActivated) {
    LogCapture log;
    Runtime rt;
    rt.Create("FreeSticker").Add<RewardedVideoAdCaller>();
    rt.Frame(Runtime::kFrameTime);
    EXPECT_TRUE(log.Has("Rewarded Ad Showed Give Reward"));
    EXPECT_EQ(rt.Settings().GetInt("FreeSticker"), 1);
    EXPECT_EQ(rt.Find("FreeSticker"), nullptr);
}

// The coin unlock asks the lock's own object which components to open, never the parent's,
// and leaves dg to the control.
TEST(ItemLockTest, ScoreCheckingCompleteOpensWhatTheLockItselfCarries) {
    const Parts all{true, true, true, true};
    struct Case {
        const char* name;
        Parts lock;
        Parts openedAfter;
    };
    const Case cases[] = {
        {"lock with a button and a collider", {true, true, false, false}, {true, true, false, false}},
        {"lock with no collider: the control's stays off", {true, false, true, false}, {true, false, true, false}},
        {"bare lock: nothing opens", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime rt;
        GameObject& item = LockedControl(rt, "SpinnerBtn", "LockSpinner", all, c.lock);
        rt.Frame(Runtime::kFrameTime);
        ASSERT_EQ(rt.Settings().GetInt("LockSpinner"), 0);  // armed: still locked
        rt.Find("LockSpinner")->Get<WatchAdsPopHandle>()->ScoreCheckingComplete();
        rt.Frame(Runtime::kFrameTime);
        EXPECT_EQ(rt.Settings().GetInt("LockSpinner"), 1);
        EXPECT_EQ(rt.Find("LockSpinner"), nullptr);
        EXPECT_EQ(item.Get<SpriteButton>()->Enabled(), c.openedAfter.spriteButton);
        EXPECT_EQ(item.Get<BoxCollider>()->Enabled(), c.openedAfter.collider);
        EXPECT_EQ(item.Get<UIButton>()->Enabled(), c.openedAfter.uiButton);
        EXPECT_FALSE(item.Get<dg>()->Enabled());
    }
}

TEST(ItemLockTest, CheckScoreTakesThePriceOnlyWhenTheTotalCoversIt) {
    struct Case {
        int total;
        const char* line;
        int after;
    };
    const Case cases[] = {
        {30, "deduct score::30", 0},
        {31, "deduct score::30", 1},
        {29, "Not Enough Score Please Watch Vedio and Get more Score", 29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        Room room("Selection");
        ScoreHandling& wallet = *ScoreHandling::instance;
        room.rt.Settings().SetInt("TotalScore", c.total);
        wallet.ReadScore();
        ScoreLocking::instance->CheckScore();
        EXPECT_TRUE(room.log.Has(c.line));
        EXPECT_EQ(wallet.MainScore, c.after);
        EXPECT_EQ(room.rt.Settings().GetInt("TotalScore", -1), c.after);
        EXPECT_EQ(room.rt.Settings().GetInt("LockLashes4"), 0);  // the price check opens nothing
    }
}

// The watch popup and its reward in each scene that compares names, and in one that does not.
TEST(ItemLockTest, TheWatchPopupAndItsRewardFollowTheRunningScene) {
    struct Case {
        const char* scene;
        bool layer;     // the layer comes up behind the popup
        bool rewarded;  // the reward opens the lock and closes the popup
    };
    const Case cases[] = {
        {"3makeup", true, true},
        {"Selection", true, true},
        {"4dressup", false, true},
        {"2spa", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Room room(c.scene);
        WatchAdsPopUpControll::instance->WatchAdsPopOpen(1);
        EXPECT_TRUE(room.Shown("WatchAdsPop"));
        EXPECT_EQ(room.Shown("UiLayer"), c.layer);

        Room::WatchButton().VideoWatches();
        room.rt.Frame(Runtime::kFrameTime);
        EXPECT_EQ(room.rt.Settings().GetInt("LockBlush4"), c.rewarded ? 1 : 0);
        EXPECT_EQ(Room::Usable("Blush4"), c.rewarded);
        EXPECT_FALSE(Room::Usable("Lashes4"));  // only the lock the popup was opened for
        EXPECT_EQ(room.Shown("WatchAdsPop"), !c.rewarded);
        EXPECT_EQ(room.Shown("UiLayer"), c.layer && !c.rewarded);
    }
}

TEST(ItemLockTest, ClosingThePopupHidesTheLayerOnlyWhereItWasShown) {
    for (const char* scene : {"3makeup", "4dressup"}) {
        SCOPED_TRACE(scene);
        Room room(scene);
        Find("UiLayer")->SetActive(true);  // as some other control of the scene left it
        WatchAdsPopUpControll::instance->WatchAdsPopClose();
        EXPECT_FALSE(room.Shown("WatchAdsPop"));
        EXPECT_EQ(room.Shown("UiLayer"), std::string(scene) == "4dressup");
    }
}

TEST(ItemLockTest, APopupOpenedForNoLockStaysShut) {
    Room room("3makeup");
    WatchAdsPopUpControll::instance->WatchAdsPopOpen(2);  // the room has locks 0 and 1
    EXPECT_FALSE(room.Shown("WatchAdsPop"));
    EXPECT_FALSE(room.Shown("UiLayer"));
    Room::WatchButton().VideoWatches();
    room.rt.Frame(Runtime::kFrameTime);
    EXPECT_FALSE(Room::Usable("Lashes4"));
    EXPECT_FALSE(Room::Usable("Blush4"));
}

// The key is the lock object's name, and the reward finds the lock by that name: with two
// locks of one name the first one in the scene opens, whichever the popup was opened for.
TEST(ItemLockTest, TwoLocksOfOneNameShareOneKey) {
    Room room("3makeup");
    const Parts all{true, true, true, true};
    LockedControl(room.rt, "Brows4", "LockTwin", all);
    LockedControl(room.rt, "Lipstick4", "LockTwin", all);
    WatchAdsPopUpControll::instance->AdsObj = {Find("Brows4")->FindChild("LockTwin"),
                                              Find("Lipstick4")->FindChild("LockTwin")};
    WatchAdsPopUpControll::instance->WatchAdsPopOpen(1);
    Room::WatchButton().VideoWatches();
    room.rt.Frame(Runtime::kFrameTime);
    EXPECT_EQ(room.rt.Settings().GetInt("LockTwin"), 1);
    EXPECT_TRUE(Room::Usable("Brows4"));
    EXPECT_FALSE(Room::Usable("Lipstick4"));

    // The second lock, opened later, writes the same key again.
    Find("Lipstick4")->FindChild("LockTwin")->Get<WatchAdsPopHandle>()->OnCompleteVideoWatches();
    EXPECT_EQ(room.rt.Settings().GetInt("LockTwin"), 1);
    EXPECT_TRUE(Room::Usable("Lipstick4"));
}

// What was paid for once stays open when the scene comes back; the other locks stay shut.
TEST(ItemLockTest, AStoredUnlockOpensItsLockWhenTheSceneLoadsAgain) {
    Room room("3makeup");
    ASSERT_FALSE(Room::Usable("Blush4"));
    WatchAdsPopUpControll::instance->WatchAdsPopOpen(1);
    Room::WatchButton().VideoWatches();
    room.Enter("3makeup");
    EXPECT_TRUE(Room::Usable("Blush4"));
    EXPECT_EQ(Find("LockBlush4"), nullptr);
    EXPECT_FALSE(Room::Usable("Lashes4"));
    EXPECT_NE(Find("LockLashes4"), nullptr);
}

// A video asked for in make-up that pays out after the child has gone to the activity
// choice: the lock it was asked for is gone with its scene, so nothing opens there, not even
// the lock of the same name in the new scene, and nothing crashes.
TEST(ItemLockTest, ARewardAfterTheLocksSceneWasLeftGoesNowhere) {
    Room room("3makeup");
    WatchAdsPopUpControll::instance->WatchAdsPopOpen(0);
    room.Enter("Selection");
    ASSERT_FALSE(room.Shown("WatchAdsPop"));
    Room::WatchButton().VideoWatches();
    room.rt.Frame(Runtime::kFrameTime);
    EXPECT_EQ(room.rt.Settings().GetInt("LockLashes4"), 0);
    EXPECT_FALSE(Room::Usable("Lashes4"));
    EXPECT_FALSE(IsLiveObject(WatchAdsPopUpControll::_refAdsPopObj));
}

}  // namespace
}  // namespace pawlour
