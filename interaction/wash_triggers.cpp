#include "interaction/wash_triggers.h"

#include <cassert>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "interaction/dg.h"
#include "interaction/game_manager.h"
#include "effects/looping_tweens.h"
#include "platform/components.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/tween.h"
#include "shell/sound_sets.h"
#include "scenes/bath_scene.h"

namespace pawlour {

// ---- WashTrigger -----------------------------------------------------------------------

namespace {
// The scenes' rows by scene name. A function's static, so that rows registered from other
// files' static initializers find it made.
std::map<std::string, WashTrigger::Rows, std::less<>>& SceneRows() {
    static std::map<std::string, WashTrigger::Rows, std::less<>> rows;
    return rows;
}

// The running scene's rows, or nullptr. Looked up on every physics step: no allocation.
const WashTrigger::Rows* RowsOfRunningScene() {
    const auto& all = SceneRows();
    auto it = all.find(std::string_view(CurrentSceneName()));
    return it == all.end() ? nullptr : &it->second;
}
}  // namespace

PAWLOUR_REGISTER(WashTrigger, c) { (void)c; }

bool WashTrigger::AddSceneRows(std::string scene, Rows rows) {
    [[maybe_unused]] const bool added = SceneRows().emplace(std::move(scene), std::move(rows)).second;
    assert(added && "a scene registers its WashTrigger rows once");
    return true;
}

void WashTrigger::OnTriggerEnter(BoxCollider& other) {
    GameObject& entering = other.Object();
    Log::Info("Cocumber hit is::" + entering.Name());
    if (const Rows* rows = RowsOfRunningScene(); rows && rows->enter) rows->enter(*this, entering);
}

void WashTrigger::OnTriggerStay(BoxCollider& other) {
    if (const Rows* rows = RowsOfRunningScene(); rows && rows->stay) rows->stay(*this, other.Object());
}

void WashTrigger::DisableOwnCollider() { Object().Need<BoxCollider>().SetEnabled(false); }

void WashTrigger::FinishTheShower(GameObject& shower) {
    DisableOwnCollider();
    shower.Need<SpriteDisplay>().SetEnabled(false);
    // The first child is the idle look, the second carries the spray.
    if (shower.ChildCount() > 1) {
        shower.Child(0).Need<SpriteDisplay>().SetEnabled(true);
        shower.Child(1).Need<ParticleSystem>().Stop();
    } else {
        Log::Warning("the shower " + shower.Name() + " lacks its idle look and its spray");
    }
    shower.Remove<dg>();
    shower.Remove<BoxCollider>();
    Tween::Remove(shower);
    shower.Remove<NewRotate>();
    Tween::LocalMove(shower, {4.65f, 0.87f, 0.f}, 1.f);
}

void WashTrigger::CalmThePet() {
    SwitchSprite("closeeye", false);
    StopSound("showersnd");
}

void WashTrigger::TakeToolAway(GameObject& entering, float x, float y) {
    GameObject* tool = entering.Parent();
    if (!tool) {
        Log::Warning("the make-up tip " + entering.Name() + " has no tool above it");
        return;
    }
    tool->Remove<dg>();
    tool->Remove<BoxCollider>();
    Tween::LocalMove(*tool, {x, y, 0.f}, 1.f);
}

// ---- ShampoBubbleTrigger ---------------------------------------------------------------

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
