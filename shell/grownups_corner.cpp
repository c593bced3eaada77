/*
 * Keeps the grown-ups' settings and draws their pages out of stored values. The door runs the
 * parental gate, and the gate's right answer sets a one-time pass that the corner's Start uses up.
 * After that ShowPage is the hub: it switches one page on and calls the routine that refills it
 * from the settings store, the text catalogue or the photo shelf. Update carries what changes
 * without a press: the back key, the minutes played and photos that finish loading. Sprites made
 * for photos belong to the corner, while the scene's images hold plain pointers to them.
 */
#include "shell/grownups_corner.h"

#include <algorithm>
#include <cmath>

#include "economy/progress_keys.h"
#include "platform/components.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/photo.h"
#include "platform/photo_shelf.h"
#include "platform/runtime.h"
#include "platform/settings.h"
#include "platform/texts.h"
#include "common/code_ui.h"
#include "shell/grownups_language.h"
#include "common/parental_gate.h"
#include "shell/play_time.h"

namespace pawlour {

PAWLOUR_REGISTER(GrownUpsDoor, c) { c.Op("OnClickOpen", &GrownUpsDoor::OnClickOpen); }

PAWLOUR_REGISTER(VolumeSlider, c) {
    PAWLOUR_FIELDS(c, music, width, Knob, Percent);
    c.Carrying<SpriteTextMesh>("Percent");
}

PAWLOUR_REGISTER(GrownUpsCorner, c) {
    PAWLOUR_FIELDS(c, Pages, Tabs, LimitPills, PlayedText, LanguageRow, ResetConfirm, ResetDone, VersionText, Slots,
                   AlbumNone, AlbumPageText, BigView, BigPicture, DeleteConfirm);
    // ShowPage walks Pages and marks Tabs at the same index, so a shorter tab list would be read
    // past its end.
    c.On("Tabs").AtLeastAsLongAs("Pages");
    // ShowLimit marks five pills without checking the size, one for each entry of kLimits.
    c.On("LimitPills").AtLeast(5);
    c.Carrying<SpriteTextMesh>("PlayedText");
    c.Carrying<SpriteTextMesh>("VersionText");
    c.Carrying<SpriteTextMesh>("AlbumPageText");
    c.Carrying<UIRawImage>("BigPicture");
    PAWLOUR_OPS(c, ShowPage, OnClickClose, SetLimit, ResetAsk, ResetYes, ResetNo, ChooseLanguage, AlbumPrev, AlbumNext,
                OpenPhoto, ClosePhoto, DeleteAsk, DeleteYes, DeleteNo);
}

namespace {

using namespace code_ui;

// Minutes a day, in the order of LimitPills; the pill's number less one is the index, so
// SetLimit(3) gives 30.
constexpr int kLimits[] = {0, 15, 30, 45, 60};
constexpr int kLanguageOrder = 40;
constexpr float kLanguageSpacing = 1.75f;  // a finger-sized pill and a gap

// A missing key counts as 100, and a stored number outside 0 to 100 is pulled to the nearer end.
int SavedPercent(std::string_view key) { return std::clamp(Settings().GetInt(key, 100), 0, 100); }

// A tab or a choice that is on is green, the others blue.
void Mark(GameObject& pill, bool on) {
    if (auto* s = pill.Get<SpriteDisplay>()) s->sprite = Art(on ? "menu-pill-green" : "menu-pill-blue");
}

// The smaller of the two ratios wins, so neither side leaves the box: a 1600 by 1200 photo in a 4
// by 4 box gets scale 0.0025 and becomes 4 by 3. The size is worked out before the image is moved
// into the sprite, as `image` is empty afterwards.
std::unique_ptr<Sprite> PictureOf(std::shared_ptr<const DecodedImage> image, Vec2 box) {
    auto sprite = std::make_unique<Sprite>();
    sprite->name = "photo";
    // Fitted into the box, keeping the photo's shape.
    const float scale = std::min(box.x / static_cast<float>(image->width), box.y / static_cast<float>(image->height));
    sprite->size = {image->width * scale, image->height * scale};
    sprite->pixels = std::move(image);
    return sprite;
}

// Shows `image` in `shown` through `picture`, made again only when the image changed; a
// photo still being read shows the waiting picture.
void ShowPicture(UIRawImage& shown, std::unique_ptr<Sprite>& picture, std::shared_ptr<const DecodedImage> image) {
    if (!image) {
        shown.texture = Art("corner-photo-wait");
        return;
    }
    // Images are compared by pointer, so redrawing the album keeps sprites whose photo is the
    // same, while a full photo replacing its thumbnail gets a new one. Replacing frees the old
    // sprite that `shown` may still point to, so the texture must be set again right after.
    if (!picture || picture->pixels != image) picture = PictureOf(std::move(image), shown.size);
    shown.texture = picture.get();
}

}  // namespace

void ApplySavedVolumes() {
    AudioListener::musicVolume = static_cast<float>(SavedPercent(VolumeKeys::Music)) / 100.f;
    AudioListener::soundsVolume = static_cast<float>(SavedPercent(VolumeKeys::Sounds)) / 100.f;
}

void StartGrownUpsSettings(std::optional<std::time_t> fixedNow) {
    ApplySavedVolumes();
    PlayTime::Install(fixedNow);
}

// ---- GrownUpsDoor -------------------------------------------------------------------------

void GrownUpsDoor::OnClickOpen() {
    ThroughParentalGate([] {
        // The pass is set before the load because the corner's Start looks for it.
        GrownUpsCorner::LetIn();
        LoadScene("GrownUps");
    });
}

// ---- VolumeSlider -------------------------------------------------------------------------

void VolumeSlider::Start() {
    // The saved level is taken over directly, since SetLevel would write it back to the store.
    level_ = SavedPercent(music ? VolumeKeys::Music : VolumeKeys::Sounds);
    Show();
}

void VolumeSlider::OnPointerDown() { FollowPointer(); }
void VolumeSlider::OnPointerDrag() { FollowPointer(); }

// The knob goes to the step nearest the finger, wherever on the track it is.
void VolumeSlider::FollowPointer() {
    // The track is centred on this object. With width 8 at x = 0, a finger at 1.5 is 5.5 / 8 =
    // 0.6875 along, which rounds to 70 %. A finger past an end gives less than 0 or more than 100,
    // which SetLevel clamps.
    const float left = Object().Position().x - width / 2.f;
    const float along = (Runtime::Current().InputQueue().PointerWorld().x - left) / width;
    SetLevel(static_cast<int>(std::lround(along * 10.f)) * 10);
}

void VolumeSlider::SetLevel(int percent) {
    // Rounds to the nearest ten, halves upwards: 74 becomes 70 and 75 becomes 80.
    percent = std::clamp((percent + 5) / 10 * 10, 0, 100);
    // A drag calls this again and again; the store is written only when the finger reaches another
    // step.
    if (percent == level_) return;
    level_ = percent;
    Settings().SetInt(music ? VolumeKeys::Music : VolumeKeys::Sounds, level_);
    ApplySavedVolumes();
    Show();
}

void VolumeSlider::Show() {
    // The knob's zero is the middle of the track: 70 % of a track 8 long puts it at +1.6.
    Knob->SetLocalPosition({(static_cast<float>(level_) / 100.f - 0.5f) * width, 0.f, 0.f});
    Percent->Need<SpriteTextMesh>().text = std::to_string(level_) + " %";
}

// ---- GrownUpsCorner -----------------------------------------------------------------------

void GrownUpsCorner::LetIn() { pass = true; }

// Defined here because the header only declares Sprite and PhotoShelf, and their unique_ptr
// members need the whole types to delete them.
GrownUpsCorner::~GrownUpsCorner() = default;

void GrownUpsCorner::Start() {
    instance = this;
    if (!pass) {  // not through the gate: nothing of the corner is shown
        for (GameObject* page : Pages) page->SetActive(false);
        left_ = true;
        LoadScene("MainMenu");
        return;
    }
    // The pass is good for one start; coming back later means going through the gate again.
    pass = false;
    ShowVersion();
    BuildLanguageRow();
    ShowPage(1);
}

void GrownUpsCorner::Update() {
    // Once the way back to the menu has begun, nothing here may react again while the scene is
    // still alive.
    if (left_) return;
    // While the parental gate claims the back key, the press is left to it and the corner stays
    // open.
    if (Runtime::Current().InputQueue().BackReleased() && !ParentalGate::TakesBackKey()) {
        OnClickClose();
        return;
    }
    if (page_ == 2) ShowPlayed();
    // There is no shelf until the photo page is first opened. From then on it is polled on
    // whichever page is shown, and a true answer redraws the album and, if one is open, the big
    // photo.
    if (shelf_ && shelf_->Poll()) {
        ShowAlbum();
        if (!bigPhoto_.empty()) ShowBigPhoto();
    }
}

void GrownUpsCorner::OnDestroy() {
    // Another corner may already have put itself in `instance`, and its pointer must stay.
    if (instance == this) instance = nullptr;
}

void GrownUpsCorner::ShowPage(int no) {
    if (no < 1 || no > static_cast<int>(Pages.size())) return;
    page_ = no;
    for (size_t i = 0; i < Pages.size(); ++i) {
        Pages[i]->SetActive(static_cast<int>(i) == no - 1);
        Mark(*Tabs[i], static_cast<int>(i) == no - 1);
    }
    // Both reset notes are hidden on every page change, so a question left unanswered is not still
    // open on return.
    ResetConfirm->SetActive(false);
    ResetDone->SetActive(false);
    if (no == 2) ShowLimit();
    if (no == 3) OpenAlbum();
    if (no == 4) ShowLanguages();
}

void GrownUpsCorner::OnClickClose() {
    left_ = true;
    LoadScene("MainMenu");
}

// ---- play time ----

void GrownUpsCorner::SetLimit(int no) {
    if (no < 1 || no > 5) return;
    PlayTime::SetLimit(kLimits[no - 1]);
    ShowLimit();
}

void GrownUpsCorner::ShowLimit() {
    const int minutes = Settings().GetInt(PlayTimeKeys::Limit);
    // The mark follows the stored limit, not the pill pressed; a stored number that is not in
    // kLimits leaves all five blue.
    for (size_t i = 0; i < 5; ++i) Mark(*LimitPills[i], kLimits[i] == minutes);
    // Forgets the minutes last written, so that ShowPlayed does not skip the line as unchanged.
    shownMinutes_ = -1;
    ShowPlayed();
}

void GrownUpsCorner::ShowPlayed() {
    const int minutes = PlayTime::PlayedSeconds() / 60;
    // Update calls this every frame on the play-time page; the text is put together again only
    // when the whole minute changes.
    if (minutes == shownMinutes_) return;
    shownMinutes_ = minutes;
    PlayedText->Need<SpriteTextMesh>().text = ParentText("corner.time.played") + " " + std::to_string(minutes);
}

// ---- reset ----

void GrownUpsCorner::ResetAsk() {
    ResetDone->SetActive(false);
    ResetConfirm->SetActive(true);
}

void GrownUpsCorner::ResetYes() {
    ClearProgress();
    ResetConfirm->SetActive(false);
    ResetDone->SetActive(true);
}

void GrownUpsCorner::ResetNo() { ResetConfirm->SetActive(false); }

// ---- about ----

void GrownUpsCorner::ShowVersion() {
    // PAWLOUR_VERSION has to be a string literal, as it is joined to the space before it at
    // compile time.
    VersionText->Need<SpriteTextMesh>().text = ParentText("corner.about.version") + " " PAWLOUR_VERSION;
}

// ---- language ----

void GrownUpsCorner::BuildLanguageRow() {
    languages_ = Runtime::Current().Texts().Languages();
    for (size_t i = 0; i < languages_.size(); ++i) {
        // The name is how ShowLanguages finds the pill again, so both must build it alike. The
        // pills run downwards from the row's origin, the third at y = -3.5.
        GameObject& pill = Part(*LanguageRow, "Language-" + languages_[i], {0.f, -kLanguageSpacing * static_cast<float>(i)});
        Picture(pill, "menu-pill-blue", kLanguageOrder);
        Pressable(pill, Object(), {3.3f, 1.5f}, "ChooseLanguage", static_cast<int>(i) + 1);
        Words(Part(pill, "Name", {0.f, 0.1f}), ParentText("language." + languages_[i]), 0.34f, kWhite, kLanguageOrder + 1);
    }
}

void GrownUpsCorner::ShowLanguages() {
    const std::string& chosen = Runtime::Current().Texts().Language();
    for (size_t i = 0; i < languages_.size(); ++i)
        if (GameObject* pill = LanguageRow->FindChild("Language-" + languages_[i])) Mark(*pill, languages_[i] == chosen);
}

void GrownUpsCorner::ChooseLanguage(int no) {
    if (no < 1 || no > static_cast<int>(languages_.size())) return;
    Runtime& rt = Runtime::Current();
    // Without `pawlour::` the name would mean this member function. When the catalogue refuses the
    // language, the page stays as it was.
    if (!pawlour::ChooseLanguage(rt.Settings(), rt.Texts(), languages_[static_cast<size_t>(no - 1)])) return;
    // The scene's own words follow by themselves; these are put together here.
    ShowVersion();
    // The minutes are the same but the words around them are not, so the line must be written
    // anew.
    shownMinutes_ = -1;
    ShowPlayed();
    ShowLanguages();
}

// ---- the album ----

void GrownUpsCorner::OpenAlbum() {
    if (!shelf_) shelf_ = std::make_unique<PhotoShelf>(KeptPhotosFolder());
    ShowAlbum();
}

void GrownUpsCorner::ShowAlbum() {
    const auto& photos = shelf_->Photos();
    const int perPage = static_cast<int>(Slots.size());
    // Rounds up: 17 photos in 8 slots make (17 + 7) / 8 = 3 pages, and an empty album still counts
    // as one. Slots must not be empty, as its size is the divisor.
    const int pages = std::max(1, (static_cast<int>(photos.size()) + perPage - 1) / perPage);
    // Deleting the only photo of the last page leaves the page number too high; the clamp then
    // steps back to the new last page.
    albumPage_ = std::clamp(albumPage_, 0, pages - 1);
    AlbumNone->SetActive(photos.empty());
    for (const char* arrow : {"AlbumPrev", "AlbumNext"})  // arrows only where there is a page to turn to
        if (GameObject* a = Pages[2]->FindChild(arrow)) a->SetActive(pages > 1);
    AlbumPageText->Need<SpriteTextMesh>().text =
        photos.empty() ? "" : std::to_string(albumPage_ + 1) + " / " + std::to_string(pages);
    slotPictures_.resize(Slots.size());
    for (size_t i = 0; i < Slots.size(); ++i) {
        const size_t at = static_cast<size_t>(albumPage_ * perPage) + i;
        GameObject& slot = *Slots[i];
        slot.SetActive(at < photos.size());
        if (at >= photos.size()) continue;
        UIRawImage& shown = slot.Child(0).Need<UIRawImage>();
        // A thumbnail that is not ready yet shows the waiting picture until a later Poll brings
        // ShowAlbum back.
        ShowPicture(shown, slotPictures_[i], shelf_->Thumbnail(photos[at]));
    }
    // The next page's pictures are made while this one is looked at.
    for (size_t at = static_cast<size_t>((albumPage_ + 1) * perPage);
         at < photos.size() && at < static_cast<size_t>((albumPage_ + 2) * perPage); ++at)
        (void)shelf_->Thumbnail(photos[at]);
}

void GrownUpsCorner::AlbumPrev() {
    if (!shelf_ || albumPage_ == 0) return;
    --albumPage_;
    ShowAlbum();
}

void GrownUpsCorner::AlbumNext() {
    if (!shelf_) return;
    const size_t perPage = Slots.size();
    // Stops on the last page: with 8 slots, page 0 turns for 9 photos but not for 8.
    if ((static_cast<size_t>(albumPage_) + 1) * perPage >= shelf_->Photos().size()) return;
    ++albumPage_;
    ShowAlbum();
}

void GrownUpsCorner::OpenPhoto(int no) {
    if (!shelf_ || no < 1 || no > static_cast<int>(Slots.size())) return;
    const size_t at = static_cast<size_t>(albumPage_) * Slots.size() + static_cast<size_t>(no - 1);
    if (at >= shelf_->Photos().size()) return;
    // The photo is remembered by its name and not its place, because the list can change while it
    // is shown big. Only this line fills bigPhoto_, so a name in it means that the shelf exists.
    bigPhoto_ = shelf_->Photos()[at];
    DeleteConfirm->SetActive(false);
    BigView->SetActive(true);
    ShowBigPhoto();
}

void GrownUpsCorner::ShowBigPhoto() {
    const auto& photos = shelf_->Photos();
    if (std::find(photos.begin(), photos.end(), bigPhoto_) == photos.end()) {  // it did not decode
        ClosePhoto();
        return;
    }
    UIRawImage& shown = BigPicture->Need<UIRawImage>();
    auto full = shelf_->Full(bigPhoto_);
    ShowPicture(shown, bigPicture_, full ? full : shelf_->Thumbnail(bigPhoto_));  // the small one stands in meanwhile
}

void GrownUpsCorner::ClosePhoto() {
    // With the name cleared, Update no longer refreshes the big view.
    bigPhoto_.clear();
    DeleteConfirm->SetActive(false);
    BigView->SetActive(false);
    // The image lets go of the sprite before the next line frees it.
    BigPicture->Need<UIRawImage>().texture = nullptr;
    bigPicture_.reset();
}

void GrownUpsCorner::DeleteAsk() {
    if (!bigPhoto_.empty()) DeleteConfirm->SetActive(true);
}

void GrownUpsCorner::DeleteYes() {
    if (bigPhoto_.empty()) return;
    // Deleting comes before ClosePhoto, which clears the name. If it fails, the view closes all
    // the same and the album shows what the shelf still lists.
    if (!shelf_->Delete(bigPhoto_)) Log::Warning("photo not deleted: " + bigPhoto_);
    ClosePhoto();
    ShowAlbum();
}

void GrownUpsCorner::DeleteNo() { DeleteConfirm->SetActive(false); }

}  // namespace pawlour
