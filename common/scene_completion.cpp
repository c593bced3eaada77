#include "common/scene_completion.h"

#include <string>

#include "common/photo_button.h"
#include "platform/components.h"
#include "platform/registry.h"
#include "platform/runtime.h"
#include "platform/tween.h"

namespace pawlour {

namespace {
CompletionListener g_listener = nullptr;

void PlayStep(const CompletionStep& step) {
    switch (step.kind) {
        case CompletionStep::Kind::Particles: PlayParticles(step.name); break;
        case CompletionStep::Kind::Sound: PlaySound(step.name); break;
        case CompletionStep::Kind::DrawnSound:
            PlaySound(std::string(step.name) + std::to_string(RandomRange(step.lo, step.hi)));
            break;
    }
}
}  // namespace

void PlayCompletion(Component& carrier, const CompletionVariant& v) {
    GameObject& button = FindOrStandIn(v.button);
    Tween::MoveTo(button, {.x = v.target.x, .y = v.target.y, .time = 1.f, .ease = Ease::easeOutBounce,
                           .onComplete = std::string(v.callback), .onCompleteTarget = &carrier.Object()});
    for (const CompletionStep& step : v.after) PlayStep(step);
    if (g_listener) g_listener();  // a finished activity is where a day's play may end
}

bool SetCompletionListener(CompletionListener listener) {
    g_listener = listener;
    return true;
}

void AddSwing(const CompletionVariant& v) {
    if (!v.swings) return;
    GameObject& button = FindOrStandIn(v.button);
    // The swing is an effect's (effects/ builds on the completion, not the other way round):
    // it is added by its registered name.
    if (const ComponentClass* swing = ComponentClass::Find("rightarrow")) button.Add(*swing);
    if (v.photo) OfferPhoto(button, *v.photo);
}

void FollowNext(const CompletionVariant& v) {
    if (v.next) LoadScene(*v.next);
}

}  // namespace pawlour
