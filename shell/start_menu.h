// The start menu `s1` and the rate-us prompt `more_game`, both on the main menu's screen.
//
// `s1` makes sure the background music plays, slides the title and two buttons into place
// one after another, decorates them with looping wobbles, keeps the screen in landscape,
// and its play operation loads "Scene7".
//
// `more_game` shows its rate prompt at random (one start in two) until the player has rated
// the game.
#pragma once

#include "platform/object.h"

namespace pawlour {

class s1 : public Component {
    PAWLOUR_COMPONENT(s1)
public:
    /// Full screen off; the entrance chain; the music started when it is not playing.
    void Start() override;
    /// Keeps the screen turned to landscape-left.
    void Update() override;

    /// Slides the title "name" in; its end runs `nameefect`.
    void StartMenuObjects();
    /// The title wobbles; "play" and then "rateus" slide in; the end of the second runs `btneffect`.
    void nameefect();
    /// "play" and "rateus" start to swing.
    void btneffect();
    /// Loads "Scene7".
    void play();
    /// Does nothing.
    void rateus();
};

class more_game : public Component {
    PAWLOUR_COMPONENT(more_game)
public:
    GameObject* RateusObj = nullptr;   ///< the rate prompt
    GameObject* TransLayer = nullptr;  ///< see-through layer behind the prompt

    /// Not yet rated: shows the prompt and the layer on a draw of 2 from 1..2.
    void Start() override;
    /// Stores "rateus" = 1 and opens the game's store page (the prompt stays), once a
    /// grown-up has passed the gate.
    void Rate();
    /// Hides the prompt and the layer.
    void Later();
};

}  // namespace pawlour
