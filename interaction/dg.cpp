#include "interaction/dg.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/components.h"
#include "platform/input.h"
#include "platform/runtime.h"
#include "platform/tween.h"
#include "common/sound_sets.h"

namespace pawlour {

namespace {
constexpr int kHeldSortingOrder = 50;  // above everything the scenes draw

struct Hint {
    std::string_view tool;  // tag or name, compared exactly
    std::string_view hint;  // the object whose sprite switches
};

// "1bathing", by tag.
constexpr Hint kBathHints[] = {
    {"shampo", "ind2"}, {"sponch", "ind2"}, {"soap", "ind4"},
    {"toy1", "indtoy1"}, {"toy2", "indtoy2"}, {"towl", "ind2"},
};
// "2spa", by name: the pet closes its eyes.
constexpr std::string_view kEyesClosedFor[] = {"brush1", "brush2", "brush3", "cuecomber1", "cuecomber2", "shower"};
// "2spa", by name.
constexpr Hint kSpaHints[] = {
    {"brush1", "ind2"}, {"brush3", "ind2"}, {"brush2", "ind5"}, {"brush2", "ind6"},
    {"pimple-remover", "ind4"}, {"remover-opened", "ind3"}, {"cuecomber1", "indC1"}, {"cuecomber2", "indC2"},
};
// "2spa", by tag: the shower in each of its three uses.
constexpr std::string_view kShowerTags[] = {"shawer", "shawer2", "shawer3"};

template <class List>
bool Contains(const List& list, std::string_view s) {
    return std::find(std::begin(list), std::end(list), s) != std::end(list);
}

// Every rule that matches applies, in table order.
template <size_t N>
void SwitchHints(const Hint (&table)[N], std::string_view key, bool on) {
    for (const Hint& h : table)
        if (h.tool == key) SwitchSprite(h.hint, on);
}
}  // namespace

// ---- ActionList ------------------------------------------------------------------------

ActionList::Handle ActionList::Subscribe(std::function<void()> callback) {
    callbacks_.emplace_back(next_, std::move(callback));
    return next_++;
}

void ActionList::Unsubscribe(Handle handle) {
    std::erase_if(callbacks_, [handle](const auto& c) { return c.first == handle; });
}

void ActionList::Raise() const {
    // A copy: a callback may subscribe or unsubscribe.
    const auto callbacks = callbacks_;
    for (const auto& c : callbacks) c.second();
}

// ---- Draggable ---------------------------------------------------------------------------

ActionList::Handle Draggable::SubscribeActionDownEvent(std::function<void()> callback) {
    return ActionDownEvent.Subscribe(std::move(callback));
}
void Draggable::UnsubscribeActionDownEvent(ActionList::Handle handle) { ActionDownEvent.Unsubscribe(handle); }
ActionList::Handle Draggable::SubscribeActionMoveEvent(std::function<void()> callback) {
    return ActionMoveEvent.Subscribe(std::move(callback));
}
void Draggable::UnsubscribeActionMoveEvent(ActionList::Handle handle) { ActionMoveEvent.Unsubscribe(handle); }
ActionList::Handle Draggable::SubscribeActionUpEvent(std::function<void()> callback) {
    return ActionUpEvent.Subscribe(std::move(callback));
}
void Draggable::UnsubscribeActionUpEvent(ActionList::Handle handle) { ActionUpEvent.Unsubscribe(handle); }

void Draggable::Start() {
    myPos = Object().LocalPosition();
    Sortorder = Object().Need<SpriteDisplay>().sortingOrder;
}

Vec3 Draggable::PointerWorldPoint() const {
    Vec3 screen = Object().Owner().InputQueue().PointerScreen();
    screen.z = screenPoint.z;
    return ScreenToWorldPoint(screen);
}

bool Draggable::InScene(const char* name) { return CurrentSceneName() == name; }

void Draggable::PickUp() {
    GameObject& tool = Object();
    const Vec3 p = tool.Position();
    const Vec3 w = PointerWorldPoint();
    offset = p - w;
    tool.Need<SpriteDisplay>().sortingOrder = kHeldSortingOrder;
    // The idle rocking or bobbing; a return jump still running is a simple tween and goes on.
    Tween::Pause(tool);
}

void Draggable::OnPointerDrag() {
    GameObject& tool = Object();
    const Vec3 w = PointerWorldPoint();
    tool.SetPosition({w.x + offset.x, w.y + offset.y, 0.f});
    if (flag1 == 0) {
        Pos = tool.Position();
        flag1 = 1;
    }
    if (Pos != tool.Position()) {
        flag1 = 0;
        flag2 = 0;
    }
    if (ActionMoveEvent.HasSubscribers()) ActionMoveEvent.Raise();
}

void Draggable::PutDown() {
    GameObject& tool = Object();
    tool.Owner().InputQueue().cursorVisible = true;
    tool.Need<SpriteDisplay>().sortingOrder = Sortorder;
    Tween::Resume(tool);
}

// ---- dg ----------------------------------------------------------------------------------

PAWLOUR_REGISTER(dg, c) {
    c.Field<Vec3>("myPos", &dg::myPos);
    c.Field<int>("Sortorder", &dg::Sortorder);
    c.Field<Vec3>("Pos", &dg::Pos);
}

void dg::OnPointerDown() {
    PickUp();
    PlayFromSet("tp", 7);
    if (InScene("1bathing")) SwitchBathHint(true);
    if (InScene("2spa")) {
        SwitchEyesClosed(true);
        SwitchSpaHints(true);
        if (IsShower()) StartSpray();
    }
    if (ActionDownEvent.HasSubscribers()) ActionDownEvent.Raise();
}

void dg::OnPointerUp() {
    PutDown();
    Tween::Jump(Object(), {myPos.x, myPos.y, 0.f}, 2.f, 1, 1.f, /*local=*/true);
    PlayFromSet("tb", 5);
    if (InScene("1bathing")) SwitchBathHint(false);
    if (InScene("2spa")) {
        SwitchSpaHints(false);
        SwitchEyesClosed(false);
        if (IsShower()) StopSpray();
    }
    if (ActionUpEvent.HasSubscribers()) ActionUpEvent.Raise();
}

void dg::SwitchBathHint(bool on) { SwitchHints(kBathHints, Object().Tag(), on); }

void dg::SwitchEyesClosed(bool on) {
    if (Contains(kEyesClosedFor, Object().Name())) SwitchSprite("closeeye", on);
}

void dg::SwitchSpaHints(bool on) { SwitchHints(kSpaHints, Object().Name(), on); }

bool dg::IsShower() const { return Contains(kShowerTags, Object().Tag()); }

// The shower sprays: its own sprite is the spraying look, its first child the idle look,
// its second child carries the spray.
void dg::StartSpray() {
    Object().Need<SpriteDisplay>().SetEnabled(true);
    ShowerPart(0).Need<SpriteDisplay>().SetEnabled(false);
    ShowerPart(1).Need<ParticleSystem>().Play();
    PlaySound("showersnd");
}

void dg::StopSpray() {
    Object().Need<SpriteDisplay>().SetEnabled(false);
    ShowerPart(0).Need<SpriteDisplay>().SetEnabled(true);
    ShowerPart(1).Need<ParticleSystem>().Stop();
    StopSound("showersnd");
}

// A shower without its children acts on a stand-in, with a warning, instead of failing.
GameObject& dg::ShowerPart(int index) {
    GameObject& tool = Object();
    if (index < tool.ChildCount()) return tool.Child(index);
    return FindOrStandIn("child " + std::to_string(index) + " of " + tool.Name());
}

}  // namespace pawlour
