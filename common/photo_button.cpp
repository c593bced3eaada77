#include "common/photo_button.h"

#include "common/code_ui.h"
#include "platform/assets.h"
#include "platform/components.h"
#include "platform/photo.h"
#include "platform/runtime.h"
#include "platform/tween.h"

namespace pawlour {

PAWLOUR_REGISTER(PhotoButton, c) { c.Op("OnClickPhoto", &PhotoButton::OnClickPhoto); }

namespace {

constexpr std::string_view kButtonName = "camerabtn";
constexpr Vec2 kButtonSize{1.5f, 1.5f};  // what a press finds: the round button and a small finger
constexpr int kButtonOrder = 30;         // as the next button
constexpr int kFlashOrder = 1000;        // over everything, the parental gate too
constexpr float kFlashSeconds = 0.45f;

using code_ui::Art;

// Shown at the end of every activity, the flash stretched over the whole picture.
[[maybe_unused]] const bool kArtNamed = ShownByCode({{"photo-camera"}, {"photo-flash", 17.8f}});

// The white of the flash: a small white card stretched over the whole picture, fading out.
void Flash() {
    GameObject& flash = Runtime::Current().Create("photoflash");
    flash.SetLocalScale({17.8f, 10.f, 1.f});
    auto& white = flash.Add<SpriteDisplay>();
    white.sprite = Art("photo-flash");
    white.sortingOrder = kFlashOrder;
    Tween::Fade(white, 0.f, kFlashSeconds);
    Runtime::Current().Remove(flash, kFlashSeconds);
}

void Shutter(GameObject& button) {
    AudioSource* click = button.Get<AudioSource>();
    if (click) click->Play();
}

}  // namespace

void PhotoButton::OnClickPhoto() {
    // The photo first: the flash must not be in it.
    TakePhoto(CurrentSceneName());
    Flash();
    Shutter(Object());
}

void OfferPhoto(const GameObject& nextButton, Vec2 offset) {
    if (Find(kButtonName)) return;
    Runtime& rt = Runtime::Current();
    GameObject& button = rt.Create(std::string(kButtonName));
    button.SetActive(false);  // put together whole before it wakes (a collider reads isTrigger then)
    const Vec3 next = nextButton.Position();
    button.SetPosition({next.x + offset.x, next.y + offset.y, next.z});
    auto& picture = button.Add<SpriteDisplay>();
    picture.sprite = Art("photo-camera");
    picture.sortingOrder = kButtonOrder;
    auto& box = button.Add<BoxCollider>();
    box.size = {kButtonSize.x, kButtonSize.y, 1.f};
    box.isTrigger = false;  // pressed only: a tool still being dragged about never touches it
    auto& press = button.Add<SpriteButton>();
    press.operation = "OnClickPhoto";
    button.Add<PhotoButton>();
    button.Add<OnScreenControl>();  // not in its own photo
    button.Add<AudioSource>().clip = rt.AssetLibrary().FindClip("shutter");
    button.SetActive(true);
    // It pops up from nothing, as a bubble does.
    Tween::ScaleFrom(button, {.x = 0.f, .y = 0.f, .time = 0.35f, .ease = Ease::easeOutBack});
}

}  // namespace pawlour
