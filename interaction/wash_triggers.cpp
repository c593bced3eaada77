#include "interaction/wash_triggers.h"

#include <string>

#include "interaction/dg.h"
#include "interaction/game_manager.h"
#include "platform/components.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/tween.h"
#include "shell/sound_sets.h"
#include "scenes/bath_scene.h"

namespace pawlour {

PAWLOUR_REGISTER(ShampoBubbleTrigger, c) { (void)c; }

void ShampoBubbleTrigger::OnTriggerEnter(BoxCollider& other) {
    GameObject& bubble = other.Object();
    Log::Info("hit is::" + bubble.Tag());
    if (CurrentSceneName() != "1bathing" || bubble.Tag() != "shampobubble") return;
    if (!BathScene::instance) {
        Log::Warning("the bath has no BathScene controller");
        return;
    }
    PlaySound("rub");
    TweenSpec pop{.x = 1.f, .y = 1.f, .time = 1.f, .ease = Ease::linear};
    Tween::ScaleTo(bubble, pop);
    GameObject& splash = *BathScene::instance->ShampoSplash;
    SetWhiteAlpha(splash, AlphaOf(splash) - 0.1f);
    bubble.Remove(other);  // each bubble counts once
    GameManager& counters = GameManager::Instance();
    counters.bubblecount += 1;
    if (counters.bubblecount == 11) {
        StartSequence(BathScene::instance->SponchWorking(), "SponchWorking");
        GameObject& sponge = Object();
        sponge.Remove<dg>();
        sponge.Remove<BoxCollider>();
        Tween::LocalMove(sponge, {3.609f, 0.251f, 0.f}, 1.f);
        PlayVoice();
    }
    Log::Info("hit count::" + std::to_string(counters.bubblecount));
}

}  // namespace pawlour
