// The padlocks of the real rooms with adverts off and on. Off (the first scene switched them
// off and no answer turned them on), no video can ever be watched, so every padlock opens
// as its item is shown and its key is stored; on, they stay shut until paid for or watched,
// and every press of their popups answers on screen: a watch button with no video says so
// and closes its popup, a coin button with too few coins shakes its price and the counter,
// and a lock opened for coins springs off its item.
#include <gtest/gtest.h>
#include "platform/build_tree.h"

#include <memory>
#include <string>

#include "ads/ads_ids.h"
#include "interaction/dg.h"
#include "platform/components.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene_catalogue.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "platform/simulated_adverts.h"

namespace pawlour {
namespace {

struct LockedItem {
    const char* scene;
    const char* item;  ///< the locked item: its name, or its shelf and name
    const char* lock;  ///< the padlock's object, also the item's key
    bool dragged;      ///< a dress-up item is dragged (dg); the others are buttons
};

const LockedItem kLockedItems[] = {
    {"3makeup", "Lashes4", "LockLashes4", false},    {"3makeup", "Blush4", "LockBlush4", false},
    {"3makeup", "Lipstick4", "LockLipstick4", false}, {"4dressup", "Hair/4", "LockHair4", true},
    {"4dressup", "Dresses/4", "LockDresses4", true},  {"4dressup", "Bags/4", "LockBags4", true},
    {"Selection", "HeartsBtn", "LockHearts", false},
};

// Starts `scene` of the real game with adverts as given, then shows the item's panel (as its
// circle button does in make-up) so that its padlock is on screen.
struct Room {
    Room(const char* scene, bool adverts, const ServiceSettings* services = nullptr, int coins = 0) {
        AdsIds::EnableGameAds = adverts;
        if (services) rt.UseServices(std::make_unique<OutsideServices>(*services));
        rt.Settings().SetInt("TotalScore", coins);
        std::string error;
        EXPECT_TRUE(SetUpScenes(rt, PAWLOUR_DATA_DIR, error)) << error;
        rt.SceneList().Load(scene);
        rt.Frame(Runtime::kFrameTime);
    }
    ~Room() { AdsIds::EnableGameAds = true; }  // as the program loads
    // The item named by `path` ("Hair/4": the shelf, then the item), its panel shown.
    GameObject* ShowItem(const std::string& path) {
        const size_t slash = path.find('/');
        GameObject* item = Find(path.substr(0, slash));
        if (item && slash != std::string::npos) item = item->FindChild(path.substr(slash + 1));
        if (!item) return nullptr;
        for (GameObject* o = item; o; o = o->Parent()) o->SetActive(true);
        rt.Frame(Runtime::kFrameTime);
        return item;
    }
    void Tap(Vec3 at) {
        rt.InputQueue().Push({InputEvent::Kind::Down, {at.x, at.y}});
        rt.Frame(Runtime::kFrameTime);
        rt.InputQueue().Push({InputEvent::Kind::Up, {at.x, at.y}});
        rt.Frame(Runtime::kFrameTime);
    }
    void Wait(double seconds) {
        for (double t = 0; t < seconds; t += Runtime::kFrameTime) rt.Frame(Runtime::kFrameTime);
    }
    [[nodiscard]] static bool Shown(const char* name) { return Find(name) && Find(name)->ActiveInHierarchy(); }
    [[nodiscard]] static bool Usable(const GameObject& item, bool dragged) {
        if (dragged) return item.Get<dg>() && item.Get<dg>()->Enabled();
        return item.Get<SpriteButton>() && item.Get<SpriteButton>()->Enabled();
    }

    LogCapture log;
    Runtime rt;
};

TEST(LocksAndAdvertsTest, WithAdvertsOffEveryPadlockOpensAsItsItemShows) {
    for (const LockedItem& c : kLockedItems) {
        SCOPED_TRACE(c.lock);
        Room room(c.scene, false);
        GameObject* item = room.ShowItem(c.item);
        ASSERT_NE(item, nullptr) << "no item " << c.item << " in " << c.scene;
        EXPECT_EQ(item->FindChild(c.lock), nullptr);  // the padlock is gone
        EXPECT_EQ(room.rt.Settings().GetInt(c.lock), 1);
        EXPECT_TRUE(Room::Usable(*item, c.dragged));
    }
}

TEST(LocksAndAdvertsTest, WithAdvertsOnEveryPadlockStaysShut) {
    for (const LockedItem& c : kLockedItems) {
        SCOPED_TRACE(c.lock);
        Room room(c.scene, true);
        GameObject* item = room.ShowItem(c.item);
        ASSERT_NE(item, nullptr);
        room.rt.Frame(Runtime::kFrameTime);
        ASSERT_NE(item->FindChild(c.lock), nullptr);
        EXPECT_TRUE(item->FindChild(c.lock)->ActiveInHierarchy());
        EXPECT_EQ(room.rt.Settings().GetInt(c.lock), 0);
        EXPECT_FALSE(Room::Usable(*item, c.dragged));
    }
}

// A watch press that plays nothing: the popup shows the sleepy television and the parent's
// words in place of its padlock and watch button, then closes; opened again, it is as new.
TEST(LocksAndAdvertsTest, AWatchPressWithNoVideoSaysSoAndClosesThePopup) {
    struct Case {
        const char* name;
        const char* scene;
        const char* lock;
        bool online;
    };
    const Case cases[] = {
        {"make-up, nothing loaded", "3makeup", "LockLashes4", true},
        {"make-up, offline", "3makeup", "LockLashes4", false},
        {"dress-up, nothing loaded", "4dressup", "LockHair4", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServiceSettings services;
        services.networkReachable = c.online;
        services.primary.failMessage = "No fill";  // the primary network never has a video
        services.second.ready = false;
        Room room(c.scene, true, &services);
        room.Wait(2.0);  // the manager's first load has failed by now
        room.Tap(Find(c.lock)->Position());
        ASSERT_TRUE(Room::Shown("WatchAdsPop"));
        room.Tap(Find("WatchBtn")->Position());
        EXPECT_TRUE(Room::Shown("NoVideo"));
        EXPECT_FALSE(Room::Shown("WatchBtn"));
        EXPECT_FALSE(Room::Shown("WatchAdsPopPadlock"));
        EXPECT_EQ(Find("NoVideo")->Get<AudioSource>()->PlayCount(), 1);
        EXPECT_FALSE(room.rt.Services().SimulatedPrimary()->Showing());
        room.Wait(2.6);
        EXPECT_FALSE(Room::Shown("WatchAdsPop"));
        EXPECT_FALSE(Room::Shown("UiLayer"));
        EXPECT_EQ(room.rt.Settings().GetInt(c.lock), 0);
        room.Tap(Find(c.lock)->Position());
        EXPECT_TRUE(Room::Shown("WatchBtn"));
        EXPECT_TRUE(Room::Shown("WatchAdsPopPadlock"));
        EXPECT_FALSE(Room::Shown("NoVideo"));
    }
}

// Make-up with the network gone, its lashes' watch button pressed: the popup says "no video".
struct NoteShowing : Room {
    NoteShowing() : Room("3makeup", true, &Offline()) {
        Tap(Find("LockLashes4")->Position());
        Tap(Find("WatchBtn")->Position());
    }
    static const ServiceSettings& Offline() {
        static const ServiceSettings offline = [] {
            ServiceSettings s;
            s.networkReachable = false;
            return s;
        }();
        return offline;
    }
};

// Closing the popup while it says "no video" leaves it whole for the next opening.
TEST(LocksAndAdvertsTest, ClosingThePopupDuringTheNoVideoNoteLeavesItWhole) {
    NoteShowing room;
    ASSERT_TRUE(Room::Shown("NoVideo"));
    room.Tap(Find("WatchAdsPopClose")->Position());
    EXPECT_FALSE(Room::Shown("WatchAdsPop"));
    room.Tap(Find("LockLashes4")->Position());
    EXPECT_TRUE(Room::Shown("WatchBtn"));
    EXPECT_FALSE(Room::Shown("NoVideo"));
    room.Wait(3.0);  // no close left over from the note
    EXPECT_TRUE(Room::Shown("WatchAdsPop"));
}

// The room may go while the note shows (the home button): nothing of it is touched after.
TEST(LocksAndAdvertsTest, LeavingTheRoomWhileTheNoteShowsIsSafe) {
    NoteShowing room;
    ASSERT_TRUE(Room::Shown("NoVideo"));
    room.rt.SceneList().Load("Selection");
    room.Wait(3.0);
    EXPECT_EQ(CurrentSceneName(), "Selection");
    EXPECT_FALSE(Room::Shown("NoVideo"));  // the choice's own popup is untouched
}

// With a video ready the press plays it and the note stays hidden.
TEST(LocksAndAdvertsTest, AWatchPressWithAVideoPlaysItAndSaysNothingElse) {
    ServiceSettings services;
    services.networkReachable = true;
    Room room("3makeup", true, &services);
    room.Wait(2.5);  // loaded a second after the manager started
    room.Tap(Find("LockLashes4")->Position());
    room.Tap(Find("WatchBtn")->Position());
    EXPECT_TRUE(room.rt.Services().SimulatedPrimary()->Showing());
    EXPECT_FALSE(Room::Shown("NoVideo"));
}

// The hearts' coin button: too few coins shake the price and the counter and leave
// everything where it was; enough coins open the hearts, whose padlock springs off them.
TEST(LocksAndAdvertsTest, TheCoinButtonShakesWhenTheCoinsAreTooFewAndOpensTheHeartsOtherwise) {
    struct Case {
        int coins;
        bool opens;
    };
    for (const Case c : {Case{29, false}, Case{30, true}}) {
        SCOPED_TRACE(c.coins);
        Room room("Selection", true, nullptr, c.coins);
        const Vec3 price = Find("Price")->LocalPosition(), counter = Find("CoinBar")->Position();
        room.Tap(Find("LockHearts")->Position());
        room.Tap(Find("BuyBtn")->Position());
        const bool shaking = Find("Price")->LocalPosition().x != price.x && Find("CoinBar")->Position().x != counter.x;
        EXPECT_EQ(shaking, !c.opens);
        EXPECT_EQ(Find("BuyBtn")->Get<AudioSource>()->PlayCount(), c.opens ? 0 : 1);
        EXPECT_EQ(Find("LockHeartsOpening") != nullptr, c.opens);
        room.Wait(1.0);
        EXPECT_EQ(Find("CoinBar")->Position().x, counter.x);
        EXPECT_EQ(Find("Score")->Get<SpriteTextMesh>()->text, c.opens ? "0" : "29");
        EXPECT_EQ(room.rt.Settings().GetInt("LockHearts"), c.opens ? 1 : 0);
        EXPECT_EQ(Find("LockHeartsOpening"), nullptr);  // the opening padlock has gone by itself
        EXPECT_EQ(Find("Price")->LocalPosition().x, price.x);
    }
}

}  // namespace
}  // namespace pawlour
