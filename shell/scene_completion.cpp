/*
 * Plays the end of an activity as a CompletionVariant describes it. PlayCompletion sends the
 * variant's button to its place, and the tween then calls the variant's callback on the carrier's
 * object. AddSwing and FollowNext are separate steps that take the same kind of variant, for the
 * button's swing and the next scene.
 */
#include "shell/scene_completion.h"

#include <string>

#include "effects/looping_tweens.h"
#include "platform/components.h"
#include "platform/runtime.h"
#include "platform/tween.h"
#include "shell/photo_button.h"
#include "shell/play_time.h"

namespace pawlour {

namespace {
void PlayStep(const CompletionStep& step) {
    switch (step.kind) {
        case CompletionStep::Kind::Particles: PlayParticles(step.name); break;
        case CompletionStep::Kind::Sound: PlaySound(step.name); break;
        case CompletionStep::Kind::DrawnSound:
            // The drawn number is appended to the name: "good" with a draw of 3 plays "good3".
            PlaySound(std::string(step.name) + std::to_string(RandomRange(step.lo, step.hi)));
            break;
    }
}
}  // namespace

void PlayCompletion(Component& carrier, const CompletionVariant& v) {
    GameObject& button = FindOrStandIn(v.button);
    Tween::MoveTo(button, {.x = v.target.x, .y = v.target.y, .time = 1.f, .ease = Ease::easeOutBounce,
                           .onComplete = std::string(v.callback), .onCompleteTarget = &carrier.Object()});
    // These steps start together with the one-second move; they do not wait for the button to
    // land.
    for (const CompletionStep& step : v.after) PlayStep(step);
    PlayTime::NoteCompletion();  // a finished activity is where a day's play may end
}

void AddSwing(const CompletionVariant& v) {
    // A variant without swings leaves here, so its photo is not offered either.
    if (!v.swings) return;
    GameObject& button = FindOrStandIn(v.button);
    button.Add<rightarrow>();
    if (v.photo) OfferPhoto(button, *v.photo);
}

void FollowNext(const CompletionVariant& v) {
    if (v.next) LoadScene(*v.next);
}

}  // namespace pawlour
