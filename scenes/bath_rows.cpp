// The bath's rows of the shared contact handlers: what a tool entering the pet's zone does
// in "1bathing" (AllTrigger, by the tool's tag), and what a foam bubble touched by the sponge
// does (ShampoBubbleTrigger). They reach the bath through `BathScene::instance`.
#include <string>

#include "interaction/all_trigger.h"
#include "interaction/dg.h"
#include "interaction/game_manager.h"
#include "interaction/wash_triggers.h"
#include "platform/components.h"
#include "platform/log.h"
#include "platform/tween.h"
#include "scenes/bath_scene.h"
#include "common/sound_sets.h"

namespace pawlour {
namespace {

// The running bath, or nullptr with a warning: a handler must never reach a controller whose
// scene is gone.
BathScene* RunningBath() {
    if (!BathScene::instance) Log::Warning("the bath has no BathScene controller");
    return BathScene::instance;
}

// AllTrigger on the pet, by the entering tool's tag.
void BathToolEntry(AllTrigger& handler, GameObject& entering) {
    BathScene* running = RunningBath();
    if (!running) return;
    BathScene& bath = *running;
    const std::string& tag = entering.Tag();
    if (tag == "shampo") {
        AllTrigger::MoveTo(entering, -0.58f, 3.15f);
        SwitchSprite("ind2", false);
        AllTrigger::UseUpTool(entering);
        handler.StartSequence(bath.ShampoWorking(), "ShampoWorking");
    } else if (tag == "sponch") {
        handler.StartSequence(bath.ShampoWorking(), "ShampoWorking");
    } else if (tag == "toy1") {
        bath.RefToy1->SetActive(true);
        SwitchSprite("indtoy1", false);
        entering.SetActive(false);
        bath.RefHand->SetActive(false);
        AllTrigger::UseUpTool(entering);
        PlayVoice();
        PlaySound("laughter");
        bath.AddDgShampoo();
    } else if (tag == "toy2") {
        PlaySound("toyduck");
        AllTrigger::UseUpTool(entering);
        AllTrigger::MoveTo(entering, 0.57f, -0.3f);
        entering.Need<SpriteDisplay>().sortingOrder = 11;
        SwitchSprite("indtoy2", false);
        PlayVoice();
        bath.AddDgSoap();
    } else if (tag == "soap") {
        const float a = AlphaOf(*bath.SoapMask);
        if (a <= 1.f) {
            SetWhiteAlpha(*bath.SoapMask, a + 0.1f);
            PlaySound("rub");
        } else {
            handler.StartSequence(bath.SoapWorking(), "SoapWorking");
            AllTrigger::UseUpTool(entering);
            AllTrigger::MoveTo(entering, 4.872f, 0.278f);
        }
    } else if (tag == "towl") {
        const float a = AlphaOf(*bath.DropFace);
        if (a >= 0.f) {
            SetWhiteAlpha(*bath.DropFace, a - 0.1f);
            SetWhiteAlpha(*bath.DropHair, AlphaOf(*bath.DropHair) - 0.1f);
            PlaySound("towel");
        } else {
            PlayVoice();
            SwitchSprite("ind2", false);
            bath.endscene();
            AllTrigger::UseUpTool(entering);
            AllTrigger::MoveTo(entering, 1.436f, 2.59f);
        }
    }
}

// ShampoBubbleTrigger on the sponge: each bubble counts once; the eleventh finishes the sponge.
void SpongeTouchesBubble(ShampoBubbleTrigger& handler, BoxCollider& entering) {
    GameObject& bubble = entering.Object();
    if (bubble.Tag() != "shampobubble") return;
    BathScene* bath = RunningBath();
    if (!bath) return;
    PlaySound("rub");
    TweenSpec pop{.x = 1.f, .y = 1.f, .time = 1.f, .ease = Ease::linear};
    Tween::ScaleTo(bubble, pop);
    GameObject& splash = *bath->ShampoSplash;
    SetWhiteAlpha(splash, AlphaOf(splash) - 0.1f);
    bubble.Remove(entering);  // each bubble counts once
    GameManager& counters = GameManager::Instance();
    counters.bubblecount += 1;
    if (counters.bubblecount == 11) {
        handler.StartSequence(bath->SponchWorking(), "SponchWorking");
        GameObject& sponge = handler.Object();
        sponge.Remove<dg>();
        sponge.Remove<BoxCollider>();
        Tween::LocalMove(sponge, {3.609f, 0.251f, 0.f}, 1.f);
        PlayVoice();
    }
    Log::Info("hit count::" + std::to_string(counters.bubblecount));
}

const bool kBathToolRows = AllTrigger::AddSceneRows("1bathing", &BathToolEntry);
const bool kBathBubbleRows = ShampoBubbleTrigger::AddSceneRows("1bathing", &SpongeTouchesBubble);

}  // namespace
}  // namespace pawlour
