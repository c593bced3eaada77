/*
 * Runs the bath as a chain in which one finished step brings on the next. Opening the shower plays
 * the effects of the current ShawerCount, and closing it picks the next toy or the drain from the
 * same number. In between, the contact rows call the AddDg methods and the Working sequences.
 * Tweens run on while a sequence waits, so the order on screen rests on the Wait lengths: whoever
 * changes a tween's time must check the waits around it.
 */
#include "scenes/bath_scene.h"

#include <string>

#include "ads/rewarded_video.h"
#include "effects/looping_tweens.h"
#include "interaction/dg.h"
#include "interaction/game_manager.h"
#include "platform/components.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/tween.h"
#include "common/sound_sets.h"
#include "common/scene_completion.h"

namespace pawlour {

BathScene* BathScene::instance = nullptr;

PAWLOUR_REGISTER(BathScene, c) {
    PAWLOUR_FIELDS(c, ShawerValve, DrainValve, ShawrPar, TubWater, WetHair, Toy1, Toy2, RefToy1, RefHand, Ind1, Ind2,
                   RefFaceColl, ShampooBtl, ShampoSplash, SponchTool, ShampoBubbleParent, LipsSmile, LipsNormal,
                   SoapTool, SoapMask, DropFace, DropHair, TowlTool);
    // What the controller's steps reach on them. The tools become draggable: the finger
    // presses their collider and the draggable reads their sprite.
    c.Carrying<SpriteButton>("ShawerValve", "DrainValve");
    c.Carrying<ParticleSystem>("ShawrPar");
    c.Carrying<Animator>("TubWater");
    c.Carrying<SpriteDisplay>("WetHair", "Ind1", "Ind2", "ShampoSplash", "SoapMask", "DropFace", "DropHair");
    c.Carrying<SpriteDisplay, BoxCollider>("Toy1", "Toy2", "ShampooBtl", "SponchTool", "SoapTool", "TowlTool");
    PAWLOUR_OPS(c, AddDgToy1, AddDgShampoo, ShampoWorking, AddDgSponch, SponchWorking, AddDgToy2, AddDgSoap,
                SoapWorking, AddDgTowl, SmileController, endscene, NextEffect, OnClickNext, OnClickHome,
                OnClickShawrValve, ShawrWorkingComplete, DrainActive, DrainValveActive, DrainWorkingComplete);
}

namespace {


TweenSpec Linear(float seconds) { return {.time = seconds, .ease = Ease::linear}; }

TweenSpec RotateZ(float z, float seconds) {
    TweenSpec request = Linear(seconds);
    request.z = z;
    return request;
}

}  // namespace

// ---- Start and tools ----------------------------------------------------------------------

void BathScene::Start() {
    instance = this;
    // The foam count lives in GameManager, not here. SpongeTouchesBubble finishes the sponge when
    // it equals exactly 11, so each bath must start from zero.
    GameManager::Instance().bubblecount = 0;
    PlayJingle();
}

// The next bath's controller overwrites `instance` when it starts; until then a handler must
// not reach a controller whose scene is gone (its memory is freed with the scene).
void BathScene::OnDestroy() {
    // If a newer bath has already set `instance`, this teardown leaves it alone.
    if (instance == this) instance = nullptr;
}

// A tool becomes usable: the child can drag it, and it rocks to say so.
void BathScene::Arm(GameObject& tool) {
    tool.Add<dg>();
    tool.Add<NewRotate>();
}

void BathScene::AddDgToy1() { Arm(*Toy1); }

void BathScene::AddDgShampoo() {
    StartSequence(SmileController(), "SmileController");
    Arm(*ShampooBtl);
}

void BathScene::AddDgSponch() { Arm(*SponchTool); }

void BathScene::AddDgToy2() {
    // ShampoWorking switched the pet's contact zone off; without it the second toy's arrival would
    // go unnoticed.
    RefFaceColl->SetActive(true);
    Arm(*Toy2);
}

void BathScene::AddDgSoap() {
    StartSequence(SmileController(), "SmileController");
    Arm(*SoapTool);
}

void BathScene::AddDgTowl() {
    // The soap rinse left the smile on. The mouth goes back to normal for the towel, and endscene
    // brings the smile back.
    LipsSmile->SetActive(false);
    LipsNormal->SetActive(true);
    Arm(*TowlTool);
}

Sequence BathScene::SmileController() {
    LipsSmile->SetActive(true);
    LipsNormal->SetActive(false);
    co_await Wait(1.f);
    LipsSmile->SetActive(false);
    LipsNormal->SetActive(true);
}

// Tilts the bottle over the pet, pours, fades the lather in, puts the bottle back on its
// shelf and brings the foam bubbles and the sponge.
Sequence BathScene::ShampoWorking() {
    Tween::RotateTo(*ShampooBtl, RotateZ(82.f, 1.f));
    co_await Wait(1.f);
    ShampooBtl->Child(0).Need<ParticleSystem>().Play();
    PlaySound("shampoo fall");
    co_await Wait(1.f);
    // The fade starts 2 seconds in and lasts 3, so the lather is full at 5 seconds, just before
    // the bubbles appear at 5.3.
    Tween::Fade(ShampoSplash->Need<SpriteDisplay>(), 1.f, 3.f);
    co_await Wait(1.f);
    ShampooBtl->Child(0).Need<ParticleSystem>().Stop();
    StopSound("shampoo fall");
    co_await Wait(0.3f);
    Tween::RotateTo(*ShampooBtl, RotateZ(0.f, 1.f));
    co_await Wait(1.f);
    Tween::Jump(*ShampooBtl, {3.773f, 2.543f, 0.f}, 2.f, 1, 1.f, /*local=*/true);
    co_await Wait(1.f);
    // The zone goes off before the sponge is armed, because a sponge entering it would start
    // ShampoWorking again.
    RefFaceColl->SetActive(false);
    ShampoBubbleParent->SetActive(true);
    PlayVoice();
    AddDgSponch();
}

Sequence BathScene::SponchWorking() {
    Log::Info("Sponch Working Complete");
    SwitchSprite("ind2", false);
    // The stage moves on before the valve is enabled, since OnClickShawrValve reads it to choose
    // what to play.
    ShawerCount = 2;
    co_await Wait(1.f);
    EnableShowerValve();
}

Sequence BathScene::SoapWorking() {
    Log::Info("soap Working Complete");
    PlayVoice();
    SwitchSprite("ind4", false);
    ShawerCount = 3;
    co_await Wait(1.f);
    EnableShowerValve();
}

// ---- Completion and navigation --------------------------------------------------------

void BathScene::endscene() {
    LipsSmile->SetActive(true);
    LipsNormal->SetActive(false);
    PlaySound("laughter");
    Log::Info("Call Next Btn");
    PlayCompletion(*this, kBathCompletion);
}

void BathScene::NextEffect() { AddSwing(kBathCompletion); }

void BathScene::OnClickNext() { FollowNext(kBathCompletion); }

void BathScene::OnClickHome() {
    LoadScene("Selection");
    ShowRewardedVideoIfAny();
}

// ---- The valves -----------------------------------------------------------------------

void BathScene::EnableShowerValve() {
    ShawerValve->Need<SpriteButton>().SetEnabled(true);
    Ind1->Need<SpriteDisplay>().SetEnabled(true);
}

// The shower ran its stage: the same button now closes it.
void BathScene::RearmShowerValve() {
    EnableShowerValve();
    ShawerValve->Need<SpriteButton>().ButtonNumber = 2;
}

// Opens (1) or closes (2) the shower. Opening runs what the stage calls for: fill the tub
// and wet the fur; rinse the foam; rinse the soap.
Sequence BathScene::OnClickShawrValve(int no) {
    PlaySound("valve open close");
    if (no == 1) {
        // Disabled at once, so a second press cannot start the stage again while it runs;
        // RearmShowerValve enables it at the end.
        ShawerValve->Need<SpriteButton>().SetEnabled(false);
        Ind1->Need<SpriteDisplay>().SetEnabled(false);
        Tween::RotateTo(*ShawerValve, RotateZ(-150.f, 3.f));
        co_await Wait(0.5f);
        ShawrPar->Need<ParticleSystem>().Play();
        PlaySound("shower");
        if (ShawerCount == 1) {
            TweenSpec fill = Linear(6.f);
            fill.y = 1.f;
            Tween::ScaleTo(*TubWater, fill);
            co_await Wait(1.f);
            Tween::Fade(WetHair->Need<SpriteDisplay>(), 1.f, 5.f);
            co_await Wait(5.f);
            // The waits of 1 and 5 seconds equal the 6-second fill, so the animator comes on only
            // when the water has its full height.
            TubWater->Need<Animator>().SetEnabled(true);
        }
        if (ShawerCount == 2) {
            co_await Wait(1.f);
            Tween::Fade(WetHair->Need<SpriteDisplay>(), 0.f, 5.f);
            // Needs at least eleven children, as `i` runs from 0 to 10. A bubble starts every 0.5
            // seconds and shrinks for 1, so neighbours overlap; the last starts at 5 seconds and
            // is gone at 6, before the smile at 6.5.
            for (int i = 0; i <= 10; ++i) {
                TweenSpec shrink = Linear(1.f);
                shrink.x = 0.f;
                shrink.y = 0.f;
                Tween::ScaleTo(ShampoBubbleParent->Child(i), shrink);
                co_await Wait(0.5f);
            }
            co_await Wait(1.f);
            // This smile outlasts the rinse; SmileController ends it after the second toy has led
            // to AddDgSoap.
            LipsSmile->SetActive(true);
            PlaySound("laughter");
            co_await Wait(0.3f);
            LipsNormal->SetActive(false);
            co_await Wait(1.f);
        }
        if (ShawerCount == 3) {
            co_await Wait(1.f);
            // Soap fades out while the drops fade in, which the towel's row later wipes off by 0.1
            // a touch. The fades take 5 seconds but the waits below only 2.3, so the valve is
            // usable before they end.
            Tween::Fade(SoapMask->Need<SpriteDisplay>(), 0.f, 5.f);
            Tween::Fade(DropFace->Need<SpriteDisplay>(), 1.f, 5.f);
            Tween::Fade(DropHair->Need<SpriteDisplay>(), 1.f, 5.f);
            co_await Wait(1.f);
            LipsSmile->SetActive(true);
            PlaySound("laughter");
            co_await Wait(0.3f);
            LipsNormal->SetActive(false);
            co_await Wait(1.f);
        }
        RearmShowerValve();
    }
    if (no == 2) StartSequence(ShawrWorkingComplete(), "ShawrWorkingComplete");
}

Sequence BathScene::ShawrWorkingComplete() {
    auto& button = ShawerValve->Need<SpriteButton>();
    button.ButtonNumber = 1;
    Ind1->Need<SpriteDisplay>().SetEnabled(false);
    button.SetEnabled(false);
    Tween::RotateTo(*ShawerValve, RotateZ(0.f, 3.f));
    co_await Wait(1.f);
    ShawrPar->Need<ParticleSystem>().Stop();
    StopSound("shower");
    co_await Wait(1.f);
    // The calls below leave ShawerCount alone, so at most one of the three tests holds. The next
    // step starts after 2 seconds, while the valve's 3-second turn is still running.
    if (ShawerCount == 1) AddDgToy1();
    if (ShawerCount == 2) AddDgToy2();
    if (ShawerCount == 3) DrainActive();
}

void BathScene::DrainActive() {
    DrainValve->Need<SpriteButton>().SetEnabled(true);
    Ind2->Need<SpriteDisplay>().SetEnabled(true);
}

// Opens (1) or closes (2) the drain: the water runs out and the duck sinks to the floor of
// the tub with it.
Sequence BathScene::DrainValveActive(int no) {
    if (no == 1) {
        DrainValve->Need<SpriteButton>().SetEnabled(false);
        Ind2->Need<SpriteDisplay>().SetEnabled(false);
        // The animator goes off before the water is scaled down, just as filling turns it on only
        // after the scaling.
        TubWater->Need<Animator>().SetEnabled(false);
        Tween::RotateTo(*DrainValve, RotateZ(-150.f, 3.f));
        TweenSpec empty = Linear(4.f);
        empty.y = 0.f;
        Tween::ScaleTo(*TubWater, empty);
        Tween::LocalMove(*Toy2, {0.11f, -1.62f, 0.f}, 3.f);
        // Five seconds outlast the water's 4 and the duck's 3, so the drain can be closed only
        // once the tub is empty.
        co_await Wait(5.f);
        Ind2->Need<SpriteDisplay>().SetEnabled(true);
        auto& button = DrainValve->Need<SpriteButton>();
        button.SetEnabled(true);
        button.ButtonNumber = 2;
    }
    if (no == 2) StartSequence(DrainWorkingComplete(), "DrainWorkingComplete");
}

Sequence BathScene::DrainWorkingComplete() {
    co_await Wait(0.5f);
    auto& button = DrainValve->Need<SpriteButton>();
    button.ButtonNumber = 1;
    Ind2->Need<SpriteDisplay>().SetEnabled(false);
    button.SetEnabled(false);
    TweenSpec close = RotateZ(0.f, 3.f);
    // The towel is armed when the valve has finished turning. The method is given by name, so this
    // string must match the op registered above.
    close.onComplete = "AddDgTowl";
    close.onCompleteTarget = &Object();
    Tween::RotateTo(*DrainValve, close);
}

}  // namespace pawlour
