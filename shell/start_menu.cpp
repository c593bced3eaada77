/*
 * Plays the menu's entrance as a chain of tweens and decides whether to ask for a rating. Each
 * link names the method to run at its end as a string, so those strings must match the operations
 * registered here. The rating prompt stands apart from the chain and remembers its outcome in the
 * "rateus" setting.
 */
#include "shell/start_menu.h"

#include "effects/looping_tweens.h"
#include "platform/application.h"
#include "platform/components.h"
#include "platform/runtime.h"
#include "platform/settings.h"
#include "platform/tween.h"
#include "shell/outside_links.h"
#include "common/parental_gate.h"

namespace pawlour {

PAWLOUR_REGISTER(s1, c) {
    c.Op("StartMenuObjects", &s1::StartMenuObjects);
    c.Op("nameefect", &s1::nameefect);
    c.Op("btneffect", &s1::btneffect);
    c.Op("play", &s1::play);
    c.Op("rateus", &s1::rateus);
}

PAWLOUR_REGISTER(more_game, c) {
    c.Field("RateusObj", &more_game::RateusObj);
    c.Field("TransLayer", &more_game::TransLayer);
    c.Op("Rate", &more_game::Rate);
    c.Op("Later", &more_game::Later);
}

// ---- s1 ---------------------------------------------------------------------------------

void s1::Start() {
    Screen::fullScreen = false;
    StartMenuObjects();
    auto& music = FindOrStandIn("bgsound").Need<AudioSource>();
    // Play restarts a source that is already sounding, so the check lets running music carry on.
    if (!music.IsPlaying()) music.Play();
}

void s1::Update() { Screen::orientation = ScreenOrientation::LandscapeLeft; }

void s1::StartMenuObjects() {
    Tween::MoveTo(FindOrStandIn("name"), {.x = 2.039622f, .y = 1.154681f, .time = 1.f, .ease = Ease::easeOutBack,
                                          .onComplete = "nameefect", .onCompleteTarget = &Object()});
}

void s1::nameefect() {
    FindOrStandIn("name").Add<LeftArrowEffect>();
    Tween::MoveTo(FindOrStandIn("play"), {.x = 0.9414684f, .y = 0.0425787f, .time = 1.f, .ease = Ease::easeOutBounce});
    // Starts 0.1 s after "play" and lasts as long, so it ends at 1.1 s against 1.0 s; its end
    // therefore means both buttons have landed.
    Tween::MoveTo(FindOrStandIn("rateus"), {.x = 2.335824f, .y = -0.8807113f, .time = 1.f, .delay = 0.1f,
                                            .ease = Ease::easeOutBounce, .onComplete = "btneffect",
                                            .onCompleteTarget = &Object()});
}

void s1::btneffect() {
    FindOrStandIn("play").Add<niddle>();
    FindOrStandIn("rateus").Add<niddle>();
}

// The start menu uses the older by-name loader; both replace the running scene alike.
void s1::play() { LoadScene("Scene7"); }

void s1::rateus() {}

// ---- more_game ----------------------------------------------------------------------------

void more_game::Start() {
    if (Settings().GetInt("rateus") != 0) return;
    // The upper bound is excluded: the draw is 1 or 2, and a 1 leaves the prompt hidden.
    if (RandomRange(1, 3) != 2) return;
    RateusObj->SetActive(true);
    TransLayer->SetActive(true);
}

void more_game::Rate() {
    // The setting is written in the callback, not on the press itself; once it is 1, Start returns
    // before the draw.
    OpenThroughParentalGate(OutsideLinks::rates_us, [] { Settings().SetInt("rateus", 1); });
}

// Stores nothing, so a later start may show the prompt again.
void more_game::Later() {
    RateusObj->SetActive(false);
    TransLayer->SetActive(false);
}

}  // namespace pawlour
