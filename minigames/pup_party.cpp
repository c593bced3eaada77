#include "minigames/pup_party.h"

#include <string>

#include "platform/components.h"
#include "platform/runtime.h"
#include "platform/tween.h"
#include "common/sound_sets.h"

namespace pawlour {

PAWLOUR_REGISTER(PupParty, c) {
    c.Field("Pup", &PupParty::Pup);
    c.Field("Confetti", &PupParty::Confetti);
    c.Field("Balloons", &PupParty::Balloons);
    c.Op("OnClickPup", &PupParty::OnClickPup);
    c.Op("OnClickBalloon", &PupParty::OnClickBalloon);
}

void PupParty::OnClickPup() {
    ++dances_;
    // Hops on the spot: the jump lands where the pup stands.
    Tween::Jump(*Pup, Pup->LocalPosition(), 1.2f, 2, 0.9f, /*local=*/true);
    Tween::PunchRotation(*Pup, {0.f, 0.f, 12.f}, 0.9f, 4, 0.6f);
    PlayFromSet("tp", 7);
    PlaySound("laughter");
    Confetti->Need<ParticleSystem>().Play();
}

Sequence PupParty::OnClickBalloon(int no) {
    if (no < 1 || static_cast<size_t>(no) > Balloons.size()) co_return;
    GameObject& balloon = *Balloons[static_cast<size_t>(no - 1)];
    // A balloon that is popped, or still on its way back, waits until it is whole again.
    if (balloon.LocalScale().x < 1.f) co_return;
    PlaySound("random" + std::to_string(no));
    balloon.Child(0).Need<ParticleSystem>().Play();
    Tween::ScaleTo(balloon, {.x = 0.f, .y = 0.f, .time = 0.15f, .ease = Ease::easeInBack});
    co_await Wait(2.f);
    Tween::ScaleTo(balloon, {.x = 1.f, .y = 1.f, .time = 0.8f, .ease = Ease::easeOutElastic});
}

}  // namespace pawlour
