// The draggable tools.
//
// A grooming tool that the child can pick up carries `dg`: while the finger holds it, it
// follows the finger, draws above the scene and its idle tween pauses; the scene switches on
// the hints that show where it is to be used (and in the spa the pet closes its eyes); when
// let go it jumps back home. The contact handlers end a tool's use by removing its `dg` and
// its box collider, which also ends the press: no release steps run.
//
// `dg1` (interaction/dg1.h) is the reduced form that stays where it is dropped. Both share
// `Draggable`: the fields, the three callback lists, the home taken at start, the pick-up,
// the following of the finger and the putting down.
//
// Which tool switches which hint, by scene, tag and name:
//
//   scene       tool                                   hint at press (off at release)
//   "1bathing"  tag "shampo", "sponch", "towl"         "ind2"
//               tag "soap"                             "ind4"
//               tag "toy1" / "toy2"                    "indtoy1" / "indtoy2"
//   "2spa"      name "brush1", "brush3"                "closeeye", "ind2"
//               name "brush2"                          "closeeye", "ind5", "ind6"
//               name "pimple-remover"                  "ind4"
//               name "remover-opened"                  "ind3"
//               name "cuecomber1" / "cuecomber2"       "closeeye", "indC1" / "indC2"
//               name "shower"                          "closeeye"
//               tag "shawer", "shawer2", "shawer3"     its spray look, spray particles
//                                                      (second child), "showersnd"
//   "3makeup", "4dressup": none.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace pawlour {

/// Callbacks with no arguments and no result, called in the order they subscribed.
class ActionList {
public:
    using Handle = int;

    /// Adds `callback`; the handle takes it off again.
    Handle Subscribe(std::function<void()> callback);
    /// Takes off the callback of `handle`; an unknown handle changes nothing.
    void Unsubscribe(Handle handle);
    [[nodiscard]] bool HasSubscribers() const { return !callbacks_.empty(); }
    /// Calls every callback; one that subscribes or unsubscribes meanwhile changes the list
    /// from the next call on.
    void Raise() const;

private:
    std::vector<std::pair<Handle, std::function<void()>>> callbacks_;
    Handle next_ = 1;
};

/// What `dg` and `dg1` share. Not a component of its own.
class Draggable : public Component {
public:
    /// Subscribes to the end of each press, drag step or release.
    ActionList::Handle SubscribeActionDownEvent(std::function<void()> callback);
    void UnsubscribeActionDownEvent(ActionList::Handle handle);
    ActionList::Handle SubscribeActionMoveEvent(std::function<void()> callback);
    void UnsubscribeActionMoveEvent(ActionList::Handle handle);
    ActionList::Handle SubscribeActionUpEvent(std::function<void()> callback);
    void UnsubscribeActionUpEvent(ActionList::Handle handle);

    /// Records the home (the local position now) and the sprite's sorting order.
    void Start() override;
    /// Follows the finger with the offset taken at press, at world z 0.
    void OnPointerDrag() override;

protected:
    /// Press steps 1 to 5: the offset to the finger, sorting order 50, curve tweens paused.
    void PickUp();
    /// Release steps 1 to 3: cursor shown, sorting order back, curve tweens resumed.
    void PutDown();
    /// The pointer's world point, converted at depth `screenPoint.z`.
    [[nodiscard]] Vec3 PointerWorldPoint() const;
    /// Whether the running scene is `name`.
    [[nodiscard]] static bool InScene(const char* name);

private:
    Vec3 screenPoint{0.f};  ///< depth of the conversion; only z is read, and nothing writes it
    Vec3 offset{0.f};       ///< the tool's world position minus the finger's, taken at press

protected:
    ActionList ActionDownEvent;  ///< raised at the end of a press
    ActionList ActionMoveEvent;  ///< raised at the end of each drag step
    ActionList ActionUpEvent;    ///< raised at the end of a release

public:
    Vec3 myPos{0.f};    ///< home: the local position when the component started
    int Sortorder = 0;  ///< the sprite's sorting order when the component started

private:
    int flag1 = 0;  ///< 1 while `Pos` holds the drag's snapshot
    int flag2 = 0;  ///< cleared whenever a drag step finds the tool moved
    int flagb = 0;  ///< unused

public:
    Vec3 Pos{0.f};  ///< the position snapshot of the drag
};

/// The draggable tool: follows the finger, shows its hints while held, jumps home when let go.
class dg : public Draggable {
    PAWLOUR_COMPONENT(dg)
public:
    void OnPointerDown() override;
    void OnPointerUp() override;

private:
    void SwitchBathHint(bool on);
    void SwitchEyesClosed(bool on);
    void SwitchSpaHints(bool on);
    [[nodiscard]] bool IsShower() const;
    void StartSpray();
    void StopSpray();
    [[nodiscard]] GameObject& ShowerPart(int index);
};

}  // namespace pawlour
