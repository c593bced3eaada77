#include "scenes/makeup_scene.h"

#include <string>
#include <string_view>

#include "ads/rewarded_video.h"
#include "interaction/dg.h"
#include "platform/components.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/tween.h"
#include "common/scene_completion.h"
#include "common/sound_sets.h"

namespace pawlour {

MakupScene* MakupScene::instance = nullptr;

PAWLOUR_REGISTER(MakupScene, c) {
    c.Field("AllScroll", &MakupScene::AllScroll);
    c.Field("EyeBall", &MakupScene::EyeBall);
    c.Field("RefEyeBall", &MakupScene::RefEyeBall);
    c.Field("EyeLashes", &MakupScene::EyeLashes);
    c.Field("RefEyeLashes", &MakupScene::RefEyeLashes);
    c.Field("EyeBrow", &MakupScene::EyeBrow);
    c.Field("RefEyeBrow", &MakupScene::RefEyeBrow);
    c.Field("Blush", &MakupScene::Blush);
    c.Field("RefBlush", &MakupScene::RefBlush);
    c.Field("BlushBrush", &MakupScene::BlushBrush);
    c.Field("LipStick", &MakupScene::LipStick);
    c.Field("RefLipStick", &MakupScene::RefLipStick);
    c.Field("LipStickIconSprt", &MakupScene::LipStickIconSprt);
    c.Field("LipStickIcon", &MakupScene::LipStickIcon);
    c.Op("OnClickCircleButton", &MakupScene::OnClickCircleButton);
    c.Op("OnClickEyeBallBtn", &MakupScene::OnClickEyeBallBtn);
    c.Op("OnClickEyeLashesBtn", &MakupScene::OnClickEyeLashesBtn);
    c.Op("OnClickEyeBrowBtn", &MakupScene::OnClickEyeBrowBtn);
    c.Op("OnClickBlushBtn", &MakupScene::OnClickBlushBtn);
    c.Op("BlushWorking", &MakupScene::BlushWorking);
    c.Op("AddDgBlushBrush", &MakupScene::AddDgBlushBrush);
    c.Op("OnClickLipstickBtn", &MakupScene::OnClickLipstickBtn);
    c.Op("LipStickWorking", &MakupScene::LipStickWorking);
    c.Op("AddDgLipStick", &MakupScene::AddDgLipStick);
    c.Op("endscene", &MakupScene::endscene);
    c.Op("NextEffect", &MakupScene::NextEffect);
    c.Op("OnClickNext", &MakupScene::OnClickNext);
    c.Op("OnClickHome", &MakupScene::OnClickHome);
}

namespace {

// Where the tools wait while they are not in use, and where they come to be picked up.
constexpr Vec3 kBrushParked{9.55f, -1.369f, 0.f};
constexpr Vec3 kLipStickParked{8.13f, -1.11f, 0.f};
constexpr Vec2 kBrushReady{3.659f, -1.369f};
constexpr Vec2 kLipStickReady{3.51f, -1.11f};

// The three rubbing zones: the two cheeks and the lips.
void SwitchZone(std::string_view name, bool on) { FindOrStandIn(name).Need<BoxCollider>().SetEnabled(on); }

void AllZonesOff() {
    SwitchZone("blushcoll1", false);
    SwitchZone("blushcoll2", false);
    SwitchZone("lipscollider", false);
}

// The entry `no` of a list that a button picks. Every button of the scene passes a place in
// its list; a number past the end is a mistake in the scene data, said once and skipped
// rather than read out of bounds.
template <class T>
const T* Entry(const std::vector<T>& list, int no, std::string_view listName) {
    if (no >= 0 && static_cast<size_t>(no) < list.size()) return &list[static_cast<size_t>(no)];
    Log::Warning("MakupScene: " + std::string(listName) + " has no entry " + std::to_string(no));
    return nullptr;
}

void SetSprite(GameObject& o, const Sprite* sprite) { o.Need<SpriteDisplay>().sprite = sprite; }

// Slides a tool in over the table; when it arrives, `arm` is invoked on the controller.
void BringIn(GameObject& tool, Vec2 to, Component& controller, std::string arm) {
    Tween::MoveTo(tool, {.x = to.x, .y = to.y, .time = 1.f, .ease = Ease::easeOutBack,
                         .onComplete = std::move(arm), .onCompleteTarget = &controller.Object()});
}

}  // namespace

// ---- Start ----------------------------------------------------------------------------------

void MakupScene::Start() {
    instance = this;
    PlayJingle();
}

// Until the next make-up controller starts, a zone must not reach one whose scene is gone.
void MakupScene::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// ---- Panels ---------------------------------------------------------------------------------

void MakupScene::ParkBlushBrush() { Tween::LocalMove(*BlushBrush, kBrushParked, 1.f); }

void MakupScene::ParkLipStick() { Tween::LocalMove(*LipStickIcon, kLipStickParked, 1.f); }

void MakupScene::OnClickCircleButton(int no) {
    PlaySound("btn3");
    ParkBlushBrush();
    ParkLipStick();
    for (size_t i = 1; i < AllScroll.size(); ++i) AllScroll[i]->SetActive(false);
    if (GameObject* const* panel = Entry(AllScroll, no, "AllScroll")) (*panel)->SetActive(true);
}

// ---- Options that change the pet at once ----------------------------------------------------

// The click, a voice line, the rubbing zones off (a brush or lipstick still on the face
// stops colouring), and the new look.
void MakupScene::SwapAtOnce(GameObject& ref, const std::vector<const Sprite*>& list, int no) {
    PlaySound("btn3");
    PlayVoice();
    AllZonesOff();
    if (const Sprite* const* look = Entry(list, no, ref.Name())) SetSprite(ref, *look);
}

void MakupScene::OnClickEyeBallBtn(int no) {
    SwapAtOnce(*RefEyeBall, EyeBall, no);
    endscene();
}

void MakupScene::OnClickEyeLashesBtn(int no) { SwapAtOnce(*RefEyeLashes, EyeLashes, no); }

void MakupScene::OnClickEyeBrowBtn(int no) { SwapAtOnce(*RefEyeBrow, EyeBrow, no); }

// ---- Blush ----------------------------------------------------------------------------------

void MakupScene::OnClickBlushBtn(int no) {
    PlaySound("btn3");
    SwitchZone("blushcoll1", true);
    SwitchZone("blushcoll2", true);
    SwitchZone("lipscollider", false);
    StartSequence(BlushWorking(), "BlushWorking");
    if (const Sprite* const* shade = Entry(Blush, no, "Blush")) SetSprite(*RefBlush, *shade);
}

// The brush goes back to the side while the cheeks are cleared, then swings in to be used.
Sequence MakupScene::BlushWorking() {
    ParkBlushBrush();
    SetWhiteAlpha(*RefBlush, 0.f);
    BlushBrush->Child(0).Need<BoxCollider>().SetEnabled(true);
    co_await Wait(1.f);
    BringIn(*BlushBrush, kBrushReady, *this, "AddDgBlushBrush");
}

// The brush keeps its `dg` from an earlier shade unless rubbing used it up.
void MakupScene::AddDgBlushBrush() {
    if (!BlushBrush->Get<dg>()) BlushBrush->Add<dg>();
}

// ---- Lipstick -------------------------------------------------------------------------------

void MakupScene::OnClickLipstickBtn(int no) {
    PlaySound("btn3");
    SwitchZone("lipscollider", true);
    SwitchZone("blushcoll1", false);
    SwitchZone("blushcoll2", false);
    StartSequence(LipStickWorking(), "LipStickWorking");
    if (const Sprite* const* icon = Entry(LipStickIconSprt, no, "LipStickIconSprt")) SetSprite(*LipStickIcon, *icon);
    if (const Sprite* const* shade = Entry(LipStick, no, "LipStick")) SetSprite(*RefLipStick, *shade);
}

// The lipstick goes back to the side while the lips are wiped and closed, then swings in.
Sequence MakupScene::LipStickWorking() {
    ParkLipStick();
    SetWhiteAlpha(*RefLipStick, 0.f);
    SwitchSprite("lip-closed2ref", true);
    LipStickIcon->Child(0).Need<BoxCollider>().SetEnabled(true);
    co_await Wait(1.f);
    BringIn(*LipStickIcon, kLipStickReady, *this, "AddDgLipStick");
}

void MakupScene::AddDgLipStick() {
    if (!LipStickIcon->Get<dg>()) LipStickIcon->Add<dg>();
}

// ---- Completion and navigation --------------------------------------------------------------

void MakupScene::endscene() { PlayCompletion(*this, kMakupCompletion); }

void MakupScene::NextEffect() { AddSwing(kMakupCompletion); }

void MakupScene::OnClickNext() { FollowNext(kMakupCompletion); }

void MakupScene::OnClickHome() {
    LoadScene("Selection");
    ShowRewardedVideoIfAny();
}

}  // namespace pawlour
