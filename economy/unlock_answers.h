// What the unlock popups show when a press changes nothing, and when an item opens.
//
// A child who presses and sees nothing happen presses again, and then gives up. So every
// press of the popups answers on screen, without a word to read:
//
// - The watch button with no video to play: the popup's padlock and watch button give way
//   to a sleepy television and a line for the parent, a soft "no" sounds, and after a moment
//   the popup closes by itself (`NoVideoNote`).
// - The coin button with too few coins: the price and the coin counter shake, with the same
//   soft "no" (`PriceShake`).
// - An item opened by a video or by coins: its padlock springs open and floats up off the
//   item as it fades (`ShowLockOpening`).
//
// None of them writes a log line; the popups' own lines are the price check's and the
// video's.
#pragma once

#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/sequence.h"

namespace pawlour {

/// On the watch popup: says "no video now" in the popup, then closes it.
class NoVideoNote : public Component {
    PAWLOUR_COMPONENT(NoVideoNote)
public:
    GameObject* Note = nullptr;         ///< the sleepy television and the parent's line, hidden
    GameObject* WatchButton = nullptr;  ///< hidden while the note shows; it closes the popup
    GameObject* Padlock = nullptr;      ///< the popup's big padlock, hidden while the note shows

    /// How long the note stays before the popup closes, in seconds.
    static constexpr float kShowSeconds = 2.5f;

    /// Shows the note in place of the padlock and the watch button, plays its sound and
    /// closes the popup after kShowSeconds. A second call while it shows changes nothing.
    void Tell();
    /// The popup was hidden (by the note or by its close button): the next opening shows
    /// the padlock and the watch button again.
    void OnDisable() override;

private:
    Sequence Telling();
    void PutBack();
    bool telling_ = false;  ///< the note shows and the popup is about to close
};

/// On the coin button: shakes the price and the coin counter, with a soft "no".
class PriceShake : public Component {
    PAWLOUR_COMPONENT(PriceShake)
public:
    std::vector<GameObject*> Shaken;  ///< the price and the parts of the coin counter

    void Start() override;
    /// Shakes every object of `Shaken` sideways and back to where it rests, and plays the
    /// button's sound. A shake during a shake starts again from the rest places.
    void Shake();

private:
    std::vector<Vec3> rest_;  ///< the local positions of `Shaken` when the button started
};

/// The padlock `lock` springs open over its item and floats away: a picture of its own that
/// goes by itself, so the lock's object can be removed in the same frame.
void ShowLockOpening(const GameObject& lock);

}  // namespace pawlour
