// What the pet's zone does in the dress-up when an item is dropped on it: the item's tag
// names its slot, its name its index in the slot's lists. The pet wears the slot's sprite at
// that index, the item snaps back to its place on the shelf at once, and the controller
// takes it off the shelf and puts the slot's other items back.
#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "interaction/all_trigger.h"
#include "interaction/dg.h"
#include "platform/components.h"
#include "platform/log.h"
#include "scenes/dressup_scene.h"
#include "common/sound_sets.h"

namespace pawlour {

namespace {

/// The item's name read as a decimal number, when it is one.
std::optional<int> ItemIndex(const std::string& name) {
    int index = 0;
    const char* end = name.data() + name.size();
    const auto [stop, error] = std::from_chars(name.data(), end, index);
    if (name.empty() || error != std::errc() || stop != end) return std::nullopt;
    return index;
}

/// Whether the item's name picks a sprite of `sprites`: anything else is ignored.
bool PicksFrom(const GameObject& item, const std::vector<const Sprite*>& sprites) {
    const std::optional<int> index = ItemIndex(item.Name());
    return index && *index >= 0 && static_cast<size_t>(*index) < sprites.size();
}

void RememberItem(AllTrigger& handler, const GameObject& item) {
    handler.HitObjName = item.Name();
    handler.HitObjNo = *ItemIndex(item.Name());
}

void LogItem(const AllTrigger& handler) { Log::Info("HitObjNo:" + std::to_string(handler.HitObjNo)); }

// The pet shows the item's picture; the item itself goes straight back to its place (an
// item without dg has no place to go back to and stays where it is).
void WearItem(GameObject& item, const std::vector<const Sprite*>& sprites, GameObject& worn) {
    worn.Need<SpriteDisplay>().sprite = sprites[static_cast<size_t>(*ItemIndex(item.Name()))];
    if (const dg* drag = item.Get<dg>()) {
        item.SetLocalPosition(drag->myPos);
        item.Need<SpriteDisplay>().sortingOrder = drag->Sortorder;
    }
}

// Necklace, bag and dress share their steps; only the slot differs.
void WearFromSlot(AllTrigger& handler, GameObject& item, const std::vector<const Sprite*>& sprites,
                  GameObject& worn) {
    PlayVoice();
    RememberItem(handler, item);
    LogItem(handler);
    WearItem(item, sprites, worn);
}

// AllTrigger on the pet, by the entering item's tag.
void DressupItemEntry(AllTrigger& handler, GameObject& entering) {
    DressupScene* scene = DressupScene::instance;
    if (!scene) {
        Log::Warning("the dress-up has no DressupScene controller");
        return;
    }
    const std::string& tag = entering.Tag();
    if (tag == "hair") {
        if (!PicksFrom(entering, scene->HairSprt)) return;
        RememberItem(handler, entering);
        PlayVoice();
        LogItem(handler);
        WearItem(entering, scene->HairSprt, *scene->HairRef);
        scene->HairWorking();
    } else if (tag == "naklce") {
        if (!PicksFrom(entering, scene->NaclesSprt)) return;
        WearFromSlot(handler, entering, scene->NaclesSprt, *scene->NaclesRef);
        scene->NaclseWorking();
    } else if (tag == "bag") {
        if (!PicksFrom(entering, scene->BagSprt)) return;
        WearFromSlot(handler, entering, scene->BagSprt, *scene->BagRef);
        scene->BagWorking();
    } else if (tag == "dress") {
        if (!PicksFrom(entering, scene->DressSprt)) return;
        WearFromSlot(handler, entering, scene->DressSprt, *scene->DressRef);
        scene->DressWorking();
    }
}

const bool kDressupItemRows = AllTrigger::AddSceneRows("4dressup", &DressupItemEntry);

}  // namespace
}  // namespace pawlour
