// The balloon pop: balloons rise one after another from a band below the screen, and the
// child pops them for coins.
//
// `MiniGame1` is the spawner. It sits on an object whose box collider's width marks the
// band, centred on the spawner's own position. It clones one of its balloon templates at a
// random point of the band 1 s of real time after it starts and then every 1 to 2 s of real
// time, so the balloons keep coming while the game is paused. Element 0 of the templates is
// never cloned: a balloon passes its template's number to OnClickBaloon, and a button with
// number 0 passes nothing.
//
// A pop (OnClickBaloon) adds one coin to the wallet of the loaded scene, which flies three
// coins to the counter. The popped balloon takes itself away (minigames/balloon.h); the
// template stays, so balloons of its colour keep coming.
//
// The spawner also carries the generic completion operations; no code of it starts them.
#pragma once

#include <vector>

#include "platform/object.h"
#include "platform/sequence.h"
#include "common/scene_completion.h"

namespace pawlour {

class BoxCollider;

class MiniGame1 : public Component, public GenericCompletionCarrier<MiniGame1> {
    PAWLOUR_COMPONENT(MiniGame1)
public:
    /// The balloon templates; element 0 is never cloned.
    std::vector<GameObject*> AllFruit;

    /// Takes the band once: from the spawner's x minus to plus half the width of its
    /// collider's world bounds.
    void Awake() override;
    /// Starts the spawn chain with a first wait of 1 s.
    void Start() override;

    /// One spawn: waits `tym` real seconds, clones a template drawn from elements 1 to n - 1
    /// at a random x of the band (the spawner's current y and z, no rotation, no parent),
    /// then starts the next spawn after 1 to 2 s.
    Sequence MiniGame(float tym);
    /// A balloon of template `no` was popped: one coin for the wallet of the loaded scene.
    /// A number that is no template of this spawner gives none.
    void OnClickBaloon(int no);

    /// The band, in world x (for the scene's tests and tools).
    [[nodiscard]] float BandLeft() const { return x1; }
    [[nodiscard]] float BandRight() const { return x2; }

private:
    [[nodiscard]] bool IsTemplate(int no) const;

    BoxCollider* coll = nullptr;  ///< the spawner's own collider
    float x1 = 0.f;               ///< left end of the band, world x
    float x2 = 0.f;               ///< right end of the band, world x
};

}  // namespace pawlour
