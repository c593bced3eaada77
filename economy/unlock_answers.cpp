#include "economy/unlock_answers.h"

#include "platform/assets.h"
#include "platform/components.h"
#include "platform/registry.h"
#include "platform/runtime.h"
#include "platform/tween.h"

namespace pawlour {

PAWLOUR_REGISTER(NoVideoNote, c) {
    c.Field("Note", &NoVideoNote::Note);
    c.Field("WatchButton", &NoVideoNote::WatchButton);
    c.Field("Padlock", &NoVideoNote::Padlock);
    c.Op("Tell", &NoVideoNote::Tell);
}

PAWLOUR_REGISTER(PriceShake, c) {
    c.Field("Shaken", &PriceShake::Shaken);
    c.Op("Shake", &PriceShake::Shake);
}

namespace {

// The opening padlock can show over any room with locks: made ahead with the room's art.
[[maybe_unused]] const bool kArtNamed = ShownByCode({{"locks-padlock-open"}});

constexpr int kOpeningOrder = 75;  // above the popups, which close as the item opens

void PlaySoundOf(GameObject& o) {
    if (auto* sound = o.Get<AudioSource>()) sound->Play();
}

}  // namespace

// ---- NoVideoNote ---------------------------------------------------------------------------

void NoVideoNote::Tell() {
    if (telling_) return;
    telling_ = true;
    Note->SetActive(true);
    WatchButton->SetActive(false);
    Padlock->SetActive(false);
    PlaySoundOf(*Note);
    StartSequence(Telling(), "Telling");
}

// The watch button closes the popup as its offline answer does, through the scene's popup
// controller; it is put back first, since a hidden button's operations would close nothing.
Sequence NoVideoNote::Telling() {
    co_await Wait(kShowSeconds);
    PutBack();
    WatchButton->SendMessage("CloseAdsPopUp");
}

void NoVideoNote::OnDisable() {
    if (telling_) PutBack();
}

void NoVideoNote::PutBack() {
    telling_ = false;
    // The room may be going as a whole, the popup's parts before it.
    for (GameObject* o : {Note, WatchButton, Padlock})
        if (o->IsRemoved()) return;
    Note->SetActive(false);
    WatchButton->SetActive(true);
    Padlock->SetActive(true);
}

// ---- PriceShake ----------------------------------------------------------------------------

void PriceShake::Start() {
    rest_.clear();
    for (const GameObject* o : Shaken) rest_.push_back(o->LocalPosition());
}

void PriceShake::Shake() {
    for (size_t i = 0; i < Shaken.size() && i < rest_.size(); ++i) {
        GameObject& o = *Shaken[i];
        o.SetLocalPosition(rest_[i]);
        // From one side, springing back through the rest place a few times: a head shake.
        Tween::MoveFrom(o, {.x = rest_[i].x + 0.35f, .local = true, .time = 0.6f, .ease = Ease::easeOutElastic});
    }
    PlaySoundOf(Object());
}

// ---- the opening padlock -------------------------------------------------------------------

void ShowLockOpening(const GameObject& lock) {
    Runtime& rt = Runtime::Current();
    GameObject& opening = rt.Create(lock.Name() + "Opening");
    const Vec3 at = lock.Position();
    opening.SetPosition(at);
    opening.SetLocalScale(lock.LossyScale());
    auto& picture = opening.Add<SpriteDisplay>();
    picture.sprite = rt.AssetLibrary().FindSprite("locks-padlock-open");
    picture.sortingOrder = kOpeningOrder;
    Tween::Jump(opening, {at.x, at.y + 1.2f, at.z}, 0.6f, 1, 0.8f, /*local=*/false);
    Tween::ScaleTo(opening, {.x = opening.LocalScale().x * 1.4f, .y = opening.LocalScale().y * 1.4f, .time = 0.8f});
    Tween::Fade(picture, 0.f, 0.8f);
    rt.Remove(opening, 0.85f);
}

}  // namespace pawlour
