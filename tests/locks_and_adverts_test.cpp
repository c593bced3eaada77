// The padlocks of the real rooms with adverts off and on. Off (the first scene switched them
// off and no answer turned them on), no video can ever be watched, so every padlock opens
// as its item is shown and its key is stored; on, they stay shut until paid for or watched.
#include <gtest/gtest.h>
#include "platform/build_tree.h"

#include <string>

#include "ads/ads_ids.h"
#include "interaction/dg.h"
#include "platform/components.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene_catalogue.h"
#include "platform/settings.h"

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
    Room(const char* scene, bool adverts) {
        AdsIds::EnableGameAds = adverts;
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

}  // namespace
}  // namespace pawlour
