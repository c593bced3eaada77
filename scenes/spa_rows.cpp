// The spa's rows of the shared contact handlers.
//
// AllTrigger sits on each spa tool's tip; the entering collider is a patch of the pet (a
// piece of face mask, an eye patch, a pimple, a brow hair) and the tool is the handler's
// parent. Each patch counts once in its GameManager counter; the count that reaches the
// limit puts the tool away and starts the next step.
//
// WashTrigger sits on the face zone: it receives the cucumber slices when they come in, and
// while the hand shower stays on the face it washes the mask of the current wash away, a
// little on every physics step (once for each of the shower's colliders in the zone).
//
// Both reach the spa through `SpaScene::instance`.
#include <string>

#include "effects/looping_tweens.h"
#include "effects/timed_effects.h"
#include "interaction/all_trigger.h"
#include "interaction/dg.h"
#include "interaction/game_manager.h"
#include "interaction/wash_triggers.h"
#include "platform/components.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/tween.h"
#include "scenes/spa_scene.h"
#include "common/sound_sets.h"

namespace pawlour {
namespace {

// The running spa, or nullptr with a warning: a handler must never reach a controller whose
// scene is gone.
SpaScene* RunningSpa() {
    if (!SpaScene::instance) Log::Warning("the spa has no SpaScene controller");
    return SpaScene::instance;
}

// ---- The tool tips (AllTrigger) ------------------------------------------------------

// The tool the tip belongs to; a tip without one acts on a stand-in.
GameObject& ToolOf(AllTrigger& tip) {
    if (GameObject* tool = tip.Object().Parent()) return *tool;
    return FindOrStandIn("the tool above " + tip.Object().Name());
}

// A brush paints the piece it touched: the piece's mask shows what is painted there.
void RubAPatch(GameObject& patch) {
    patch.Need<SpriteMask>().SetEnabled(true);
    patch.Need<BoxCollider>().SetEnabled(false);
    PlaySound("rub");
}

void FinishTheSpaTool(AllTrigger& tip) {
    Log::Info("working Complete");
    GameObject& tool = ToolOf(tip);
    tool.Remove<dg>();
    tool.Remove<BoxCollider>();
}

void StopTheToolsMotion(AllTrigger& tip) {
    GameObject& tool = ToolOf(tip);
    Tween::Remove(tool);
    tool.Remove<NewRotate>();
}

void RestTheSpaTool(AllTrigger& tip, float x, float y) {
    tip.Object().Need<BoxCollider>().SetEnabled(false);
    AllTrigger::MoveTo(ToolOf(tip), x, y);
}

// Counts one more in `counter`; true when it has just reached `limit`.
bool CountsUp(int& counter, int limit) {
    counter += 1;
    return counter == limit;
}

void SpaToolEntry(AllTrigger& tip, GameObject& entering) {
    SpaScene* running = RunningSpa();
    if (!running) return;
    SpaScene& spa = *running;
    GameManager& counters = GameManager::Instance();
    const std::string& tag = entering.Tag();
    if (tag == "mask") {
        RubAPatch(entering);
        if (CountsUp(counters.brush1count, 15)) {
            FinishTheSpaTool(tip);
            RestTheSpaTool(tip, -3.93f, -1.115f);
            SwitchSprite("ind2", false);
            SwitchSprite("closeeye", false);
            PlayJingle();
            spa.AddDgShawer();
        }
    } else if (tag == "mask2") {
        RubAPatch(entering);
        if (CountsUp(counters.brush3count, 15)) {
            FinishTheSpaTool(tip);
            RestTheSpaTool(tip, 1.77f, -1.305f);
            SwitchSprite("ind2", false);
            SwitchSprite("closeeye", false);
            PlayJingle();
            spa.AddDgShawer();
        }
    } else if (tag == "pimple") {
        Tween::Fade(entering.Need<SpriteDisplay>(), 0.f, 2.f);
        Tween::Jump(entering, {8.f, 1.194f, 0.f}, 2.f, 1, 1.f, /*local=*/true);
        entering.Need<BoxCollider>().SetEnabled(false);
        PlaySound("pimpleburst");
        if (CountsUp(counters.pimplecount, 5)) {
            FinishTheSpaTool(tip);
            StopTheToolsMotion(tip);
            RestTheSpaTool(tip, 3.188f, -1.423f);
            spa.AddDgBrush2();
            SwitchSprite("ind4", false);
            PlayJingle();
            tip.StartSequence(spa.SmileImpression(), "SmileImpression");
        }
    } else if (tag == "eyemask") {
        RubAPatch(entering);
        if (CountsUp(counters.brush2count, 28)) {
            FinishTheSpaTool(tip);
            RestTheSpaTool(tip, -0.644f, -1.295f);
            SwitchSprite("ind5", false);
            SwitchSprite("ind6", false);
            SwitchSprite("closeeye", false);
            PlayJingle();
            spa.AddDgShawer();
        }
    } else if (tag == "remover") {
        Tween::Fade(entering.Need<SpriteDisplay>(), 0.f, 2.f);
        AllTrigger::MoveTo(entering, 0.601f, -4.7f);
        PlaySound("eyebrowsnd");
        tip.StartSequence(spa.EyeBrowHandling(), "EyeBrowHandling");
        entering.Need<BoxCollider>().SetEnabled(false);
        if (CountsUp(counters.removercount, 10)) {
            FinishTheSpaTool(tip);
            StopTheToolsMotion(tip);
            RestTheSpaTool(tip, 4.742f, 2.665f);
            spa.AddDgCocumber1();
            SwitchSprite("ind3", false);
            PlayJingle();
            tip.StartSequence(spa.SmileImpression(), "SmileImpression");
        }
    }
}

const bool kSpaToolRows = AllTrigger::AddSceneRows("2spa", &SpaToolEntry);

// ---- The face zone (WashTrigger) -----------------------------------------------------

// A slice laid on the face: the tool slice goes, the one lying on the eye shows.
void LaySlice(GameObject& slice, const char* onEye, const char* hint) {
    slice.Remove<dg>();
    slice.Remove<BoxCollider>();
    Tween::Remove(slice);
    slice.Remove<JumpEffect>();
    slice.Need<SpriteDisplay>().SetEnabled(false);
    SwitchSprite(onEye, true);
    SwitchSprite(hint, false);
}

void SpaSliceEntry(WashTrigger&, GameObject& entering) {
    SpaScene* running = RunningSpa();
    if (!running) return;
    if (entering.Tag() == "c1") {
        LaySlice(entering, "C1", "indC1");
        running->AddDgCocumber2();
    }
    if (entering.Tag() == "c2") {
        LaySlice(entering, "C2", "indC2");
        running->AddDgBrush3();
    }
}

void SpaWashStay(WashTrigger& zone, GameObject& entering) {
    SpaScene* running = RunningSpa();
    if (!running) return;
    SpaScene& spa = *running;
    GameManager& counters = GameManager::Instance();
    const std::string& tag = entering.Tag();
    if (tag == "shawer") {
        const float a = AlphaOf(*spa.Facemask1);
        if (a >= 0.f) {
            SetWhiteAlpha(*spa.Facemask1, a - 0.01f);
        } else {
            counters.shawercount += 1;
            zone.FinishTheShower(entering);
            spa.PimpleRemover();
            WashTrigger::CalmThePet();
            zone.StartSequence(spa.SmileImpression(), "SmileImpression");
        }
    } else if (tag == "shawer2") {
        const float a = AlphaOf(*spa.RightEyeShade);
        if (a >= 0.f) {
            SetWhiteAlpha(*spa.RightEyeShade, a - 0.01f);
            SetWhiteAlpha(*spa.LeftEyeShade, AlphaOf(*spa.LeftEyeShade) - 0.01f);
        } else {
            counters.shawercount += 1;
            zone.FinishTheShower(entering);
            spa.EyeBrowRemover();
            WashTrigger::CalmThePet();
            zone.StartSequence(spa.SmileImpression(), "SmileImpression");
        }
    } else if (tag == "shawer3") {
        const float a = AlphaOf(*spa.Facemask2);
        if (a >= 0.f) {
            SetWhiteAlpha(*spa.Facemask2, a - 0.01f);
        } else {
            zone.FinishTheShower(entering);
            Log::Info("All Tool Done");
            WashTrigger::CalmThePet();
            spa.CocumberOut();
            zone.StartSequence(spa.SmileImpression(), "SmileImpression");
        }
    }
}

const bool kSpaWashRows = WashTrigger::AddSceneRows("2spa", {.enter = &SpaSliceEntry, .stay = &SpaWashStay});

}  // namespace
}  // namespace pawlour
