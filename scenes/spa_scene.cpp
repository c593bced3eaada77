#include "scenes/spa_scene.h"

#include "ads/rewarded_video.h"
#include "effects/looping_tweens.h"
#include "effects/timed_effects.h"
#include "interaction/dg.h"
#include "interaction/game_manager.h"
#include "platform/components.h"
#include "platform/runtime.h"
#include "platform/tween.h"
#include "common/scene_completion.h"
#include "common/sound_sets.h"

namespace pawlour {

SpaScene* SpaScene::instance = nullptr;

PAWLOUR_REGISTER(SpaScene, c) {
    c.Field("Brush1", &SpaScene::Brush1);
    c.Field("Shawer", &SpaScene::Shawer);
    c.Field("FaceMaskColl", &SpaScene::FaceMaskColl);
    c.Field("Facemask1", &SpaScene::Facemask1);
    c.Field("PimpleTool", &SpaScene::PimpleTool);
    c.Field("PimpleParent", &SpaScene::PimpleParent);
    c.Field("Brush2", &SpaScene::Brush2);
    c.Field("LeftEyeShade", &SpaScene::LeftEyeShade);
    c.Field("RightEyeShade", &SpaScene::RightEyeShade);
    c.Field("EyeMask", &SpaScene::EyeMask);
    c.Field("FaceMaskParent", &SpaScene::FaceMaskParent);
    c.Field("FaceMask2Parent", &SpaScene::FaceMask2Parent);
    c.Field("Facemask2", &SpaScene::Facemask2);
    c.Field("EyeBrowTool", &SpaScene::EyeBrowTool);
    c.Field("EyeBrowParent", &SpaScene::EyeBrowParent);
    c.Field("Brush3", &SpaScene::Brush3);
    c.Field("Cocumber1", &SpaScene::Cocumber1);
    c.Field("Cocumber2", &SpaScene::Cocumber2);
    c.Field("LipsOpen", &SpaScene::LipsOpen);
    c.Field("LipsClose", &SpaScene::LipsClose);
    c.Field("Clock", &SpaScene::Clock);
    c.Field("TymNiddle", &SpaScene::TymNiddle);
    c.Op("AddDgBrush1", &SpaScene::AddDgBrush1);
    c.Op("AddDgShawer", &SpaScene::AddDgShawer);
    c.Op("PimpleRemover", &SpaScene::PimpleRemover);
    c.Op("AddDgBrush2", &SpaScene::AddDgBrush2);
    c.Op("EyeBrowRemover", &SpaScene::EyeBrowRemover);
    c.Op("EyeBrowHandling", &SpaScene::EyeBrowHandling);
    c.Op("AddDgCocumber1", &SpaScene::AddDgCocumber1);
    c.Op("AddDgCocumber2", &SpaScene::AddDgCocumber2);
    c.Op("AddDgBrush3", &SpaScene::AddDgBrush3);
    c.Op("ClockIn", &SpaScene::ClockIn);
    c.Op("CocumberOut", &SpaScene::CocumberOut);
    c.Op("SmileImpression", &SpaScene::SmileImpression);
    c.Op("endscene", &SpaScene::endscene);
    c.Op("NextEffect", &SpaScene::NextEffect);
    c.Op("OnClickNext", &SpaScene::OnClickNext);
    c.Op("OnClickHome", &SpaScene::OnClickHome);
}

// ---- Start -------------------------------------------------------------------------------

void SpaScene::Start() {
    instance = this;
    AddDgBrush1();
    GameManager& counters = GameManager::Instance();
    counters.pimplecount = 0;
    counters.removercount = 0;
    counters.brush1count = 0;
    counters.brush2count = 0;
    counters.brush3count = 0;
    counters.shawercount = 1;
    PlayJingle();
}

// A handler must not reach a controller whose scene is gone (its memory goes with it).
void SpaScene::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// ---- Helpers -----------------------------------------------------------------------------

// A tool becomes usable: the child can drag it, and it rocks to say so.
void SpaScene::Arm(GameObject& tool) {
    tool.Add<dg>();
    tool.Add<NewRotate>();
}

void SpaScene::EnableCollider(GameObject& o) { o.Need<BoxCollider>().SetEnabled(true); }

void SpaScene::EnableEveryChildsCollider(GameObject& parent) {
    for (GameObject* child : parent.Children()) EnableCollider(*child);
}

void SpaScene::SwitchEveryChildsMask(GameObject& parent, bool on) {
    for (GameObject* child : parent.Children()) child->Need<SpriteMask>().SetEnabled(on);
}

// ---- Tools -------------------------------------------------------------------------------

void SpaScene::AddDgBrush1() { Arm(*Brush1); }

// The wash stage says which wash comes: the face mask, the eye mask, or (after the clock
// has run) the second face mask.
void SpaScene::AddDgShawer() {
    const int stage = GameManager::Instance().shawercount;
    if (stage == 1) {
        EnableCollider(*FaceMaskColl);
        Arm(*Shawer);
    }
    if (stage == 2) {
        Shawer->SetTag("shawer2");
        EnableCollider(*FaceMaskColl);
        Arm(*Shawer);
    }
    if (stage == 3) {
        Shawer->SetTag("shawer3");
        StartSequence(ClockIn(), "ClockIn");
    }
}

void SpaScene::PimpleRemover() {
    EnableEveryChildsCollider(*PimpleParent);
    EnableCollider(PimpleTool->Child(0));
    Arm(*PimpleTool);
}

// The first face mask's painting is cleared; the eye mask's pieces come.
void SpaScene::AddDgBrush2() {
    SwitchEveryChildsMask(*FaceMaskParent, false);
    EyeMask->SetActive(true);
    LeftEyeShade->Need<SpriteDisplay>().SetEnabled(true);
    RightEyeShade->Need<SpriteDisplay>().SetEnabled(true);
    EnableCollider(Brush2->Child(0));
    Arm(*Brush2);
}

void SpaScene::EyeBrowRemover() {
    EnableEveryChildsCollider(*EyeBrowParent);
    EnableCollider(EyeBrowTool->Child(0));
    Arm(*EyeBrowTool);
}

// One pluck of the tweezers. Quick plucks overlap: the first to end puts the tweezers back
// in their rest pose.
Sequence SpaScene::EyeBrowHandling() {
    EyeBrowTool->Need<Animator>().SetEnabled(true);
    co_await Wait(1.f);
    Animator& pluck = EyeBrowTool->Need<Animator>();
    pluck.Rebind();
    pluck.SetEnabled(false);
}

// The face zone's collider goes on here and stays on through the third wash: the cucumber
// steps never switch it off.
void SpaScene::AddDgCocumber1() {
    EnableCollider(*FaceMaskColl);
    Cocumber1->Add<dg>();
    Cocumber1->Add<JumpEffect>();
}

void SpaScene::AddDgCocumber2() {
    Cocumber2->Add<dg>();
    Cocumber2->Add<JumpEffect>();
}

// The eye mask's painting is cleared; the second face mask's pieces wait for the brush.
void SpaScene::AddDgBrush3() {
    Facemask2->Need<SpriteDisplay>().SetEnabled(true);
    EnableEveryChildsCollider(*FaceMask2Parent);
    SwitchEveryChildsMask(*EyeMask, false);
    EnableCollider(Brush3->Child(0));
    Arm(*Brush3);
}

// The clock slides in, its needle makes two turns while the mask sets, it slides out, and
// the shower can be picked up for the last wash: 7.5 s in all.
Sequence SpaScene::ClockIn() {
    Tween::LocalMove(*Clock, {-3.72f, 0.87f, 0.f}, 2.f);
    co_await Wait(2.f);
    // The shorter-way rule turns the requested -1080° into -720°: two full turns backwards.
    Tween::RotateTo(*TymNiddle, {.z = -1080.f, .time = 5.f, .ease = Ease::linear});
    PlaySound("timersnd");
    co_await Wait(5.f);
    StopSound("timersnd");
    Tween::LocalMove(*Clock, {-8.74f, 0.52f, 0.f}, 2.f);
    co_await Wait(0.5f);
    Arm(*Shawer);
}

// The slices fly off the eyes in opposite directions as the next button slides in.
void SpaScene::CocumberOut() {
    Tween::LocalMove(FindOrStandIn("C1"), {8.22f, 2.23f, 0.f}, 2.f);
    Tween::LocalMove(FindOrStandIn("C2"), {-7.29f, 2.18f, 0.f}, 2.f);
    endscene();
}

Sequence SpaScene::SmileImpression() {
    LipsOpen->SetActive(true);
    LipsClose->SetActive(false);
    PlaySound("laughter");
    co_await Wait(1.f);
    LipsOpen->SetActive(false);
    LipsClose->SetActive(true);
}

// ---- Completion and navigation --------------------------------------------------------

void SpaScene::endscene() { PlayCompletion(*this, kSpaCompletion); }

void SpaScene::NextEffect() { AddSwing(kSpaCompletion); }

void SpaScene::OnClickNext() { FollowNext(kSpaCompletion); }

void SpaScene::OnClickHome() {
    LoadScene("Selection");
    ShowRewardedVideoIfAny();
}

}  // namespace pawlour
