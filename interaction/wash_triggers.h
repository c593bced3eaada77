// Contact handlers that count progress needing many touches.
//
// `WashTrigger` sits on zones of the pet: the face in the spa, the lips and cheeks in
// make-up. While the shower or a make-up tool stays on the zone, it fades a layer out (spa:
// mask, eye shade) or in (make-up: lipstick, blush) a little on every physics step, and
// when the layer has passed its limit it takes the tool away and starts the scene's next
// step. In the spa it also receives the cucumber slices. What each scene does lives beside
// that scene's controller, as the scene's rows (scenes/spa_rows.cpp and its kin):
//
//     static const bool kSpaWashRows =
//         WashTrigger::AddSceneRows("2spa", {.enter = &SpaSliceEntry, .stay = &SpaWashStay});
//
// `ShampoBubbleTrigger` sits on the bath's sponge: each foam bubble it touches is counted
// once, and the eleventh finishes the sponge. It logs every entry; what follows belongs to the
// running scene's rows, which live beside its controller (scenes/bath_rows.cpp).
#pragma once

#include <functional>
#include <string>

#include "platform/object.h"

namespace pawlour {

class WashTrigger : public Component {
    PAWLOUR_COMPONENT(WashTrigger)
public:
    /// A scene's rows: what a collider does when it comes into the zone and on every physics
    /// step while it stays there, while that scene runs. Either may be empty.
    struct Rows {
        std::function<void(WashTrigger& handler, GameObject& entering)> enter;
        std::function<void(WashTrigger& handler, GameObject& entering)> stay;
    };
    /// Registers `rows` under `scene`; returns true so that it can initialize a static.
    /// Each scene registers once: a second registration for the same scene is a programming
    /// error (it aborts in a debug build and is ignored otherwise).
    static bool AddSceneRows(std::string scene, Rows rows);

    /// Logs "Cocumber hit is::" with the entering object's name, then runs the running
    /// scene's enter row, if it has one.
    void OnTriggerEnter(BoxCollider& other) override;
    /// Runs the running scene's stay row, if it has one.
    void OnTriggerStay(BoxCollider& other) override;

    // Building blocks of the rows.

    /// The shower's wash is over: this zone's collider goes off, the shower shows its idle
    /// look, stops spraying, can no longer be dragged, rocks no more and flies to its shelf.
    void FinishTheShower(GameObject& shower);
    /// The pet opens its eyes and the shower's sound stops.
    static void CalmThePet();
    /// Takes the make-up tool (the entering object's parent) away to local (x, y).
    static void TakeToolAway(GameObject& entering, float x, float y);
    /// Switches this zone's own box collider off: the zone completes once.
    void DisableOwnCollider();
};

class ShampoBubbleTrigger : public Component {
    PAWLOUR_COMPONENT(ShampoBubbleTrigger)
public:
    /// A scene's rows: what an entering collider (the bubble's, removed once it counts) does.
    using Rows = std::function<void(ShampoBubbleTrigger& handler, BoxCollider& entering)>;
    /// Registers `rows` under `scene`; returns true so that it can initialize a static.
    /// A second registration for the same scene is a programming error (asserts in debug).
    static bool AddSceneRows(std::string scene, Rows rows);

    /// Logs "hit is::" with the entering collider's tag, then runs the running scene's rows.
    void OnTriggerEnter(BoxCollider& other) override;
};

}  // namespace pawlour
