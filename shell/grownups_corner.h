// The grown-ups' corner ("GrownUps"): the way in from the main menu, and its pages.
//
// The way in is a small gear with a padlock at the main menu's top left, away from the
// child's buttons: `GrownUpsDoor` asks the parental gate, and only its right answer lets
// the corner in. The corner is a scene of its own, so that the menu's panels, its back key
// and its music row are simply not there while a grown-up changes settings; a corner that
// starts without the gate's pass (a load from anywhere else) goes straight back to the menu.
// The back key and the close button in the corner go back to the main menu.
//
// Its pages, one shown at a time beside a column of tabs:
//   1 sound     two sliders, music and sounds, 0 to 100 % in steps of 10, saved and applied
//               at once (the menu's sound switch still silences everything on top of them);
//   2 play time off / 15 / 30 / 45 / 60 minutes a day (shell/play_time.h);
//   3 photos    the camera's photos, newest first, eight a page; a tap shows one big, and
//               its delete button asks once more;
//   4 language  the languages the texts folder holds; the choice is saved;
//   5 reset     clears coins and unlocks after a second question; these settings and the
//               privacy answer stay;
//   6 about     version, licences and what the game keeps, in its own words.
#pragma once

#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/object.h"

namespace pawlour {

class PhotoShelf;
struct Sprite;

/// The settings the sound page keeps: percent, 0 to 100 in steps of 10 (missing = 100).
namespace VolumeKeys {
inline constexpr std::string_view Music = "GrownUpsMusicVolume";
inline constexpr std::string_view Sounds = "GrownUpsSoundsVolume";
}  // namespace VolumeKeys

/// Sets the music's and the other sounds' levels from the saved volumes.
void ApplySavedVolumes();

/// Everything of the corner that must be in place when the game starts: the saved volumes
/// applied and the play-time keeper counting (its clock fixed at `fixedNow` when given).
void StartGrownUpsSettings(std::optional<std::time_t> fixedNow = std::nullopt);

/// The main menu's grown-ups button.
class GrownUpsDoor : public Component {
    PAWLOUR_COMPONENT(GrownUpsDoor)
public:
    /// The parental gate; its right answer opens the corner.
    void OnClickOpen();
};

/// A volume slider: its track takes presses and drags, its knob shows the level.
class VolumeSlider : public Component {
    PAWLOUR_COMPONENT(VolumeSlider)
public:
    bool music = false;        ///< the music's slider (else the other sounds')
    float width = 8.f;         ///< the track's length, world units, from 0 % to 100 %
    GameObject* Knob = nullptr;     ///< moves along the track
    GameObject* Percent = nullptr;  ///< shows the level in words

    void Start() override;
    void OnPointerDown() override;
    void OnPointerDrag() override;

    /// The level shown, 0 to 100.
    [[nodiscard]] int Level() const { return level_; }
    /// Sets, saves and applies `percent` (rounded to a step of 10, kept in 0 to 100).
    void SetLevel(int percent);

private:
    void Show();
    void FollowPointer();
    int level_ = 100;
};

class GrownUpsCorner : public Component {
    PAWLOUR_COMPONENT(GrownUpsCorner)
public:
    std::vector<GameObject*> Pages;       ///< the six pages, in the tabs' order
    std::vector<GameObject*> Tabs;        ///< their tabs
    std::vector<GameObject*> LimitPills;  ///< off, 15, 30, 45, 60 minutes
    GameObject* PlayedText = nullptr;     ///< minutes played today
    GameObject* LanguageRow = nullptr;    ///< where the language buttons are laid out
    GameObject* ResetConfirm = nullptr;   ///< the second question
    GameObject* ResetDone = nullptr;      ///< said once the game is reset
    GameObject* VersionText = nullptr;    ///< the version line
    std::vector<GameObject*> Slots;       ///< the album's places for small pictures
    GameObject* AlbumNone = nullptr;      ///< shown while there is no photo
    GameObject* AlbumPageText = nullptr;  ///< "page of pages"
    GameObject* BigView = nullptr;        ///< one photo, big
    GameObject* BigPicture = nullptr;     ///< its picture
    GameObject* DeleteConfirm = nullptr;  ///< asks once more before a photo goes

    /// Lets the next start of the corner in: the gate's right answer only.
    static void LetIn();
    /// The corner of the running scene, or nullptr.
    [[nodiscard]] static GrownUpsCorner* Instance() { return instance; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Shows page `no` (1 to 6) and marks its tab.
    void ShowPage(int no);
    /// Back to the main menu.
    void OnClickClose();
    /// Play time a day: 1 off, 2 to 5 for 15 to 60 minutes.
    void SetLimit(int no);
    /// The reset button: asks once more.
    void ResetAsk();
    /// Yes: clears coins and unlocks.
    void ResetYes();
    /// No: nothing changes.
    void ResetNo();
    /// The language of button `no` (1 = the first of the list).
    void ChooseLanguage(int no);
    /// The album's pages.
    void AlbumPrev();
    void AlbumNext();
    /// Shows the photo in slot `no` (1 to the number of slots) big.
    void OpenPhoto(int no);
    /// Back from the big photo to the album.
    void ClosePhoto();
    /// The big photo's delete button: asks once more.
    void DeleteAsk();
    void DeleteYes();
    void DeleteNo();

    [[nodiscard]] int PageShown() const { return page_; }
    [[nodiscard]] int AlbumPage() const { return albumPage_; }
    [[nodiscard]] const std::vector<std::string>& Languages() const { return languages_; }
    /// The album's photos, newest first (nullptr before the album page was first shown).
    [[nodiscard]] PhotoShelf* Shelf() const { return shelf_.get(); }

    ~GrownUpsCorner() override;

private:
    void ShowLimit();
    void ShowPlayed();
    void ShowVersion();
    void BuildLanguageRow();
    void ShowLanguages();
    void OpenAlbum();
    void ShowAlbum();
    void ShowBigPhoto();

    static inline GrownUpsCorner* instance = nullptr;
    static inline bool pass = false;
    int page_ = 0;
    int shownMinutes_ = -1;
    std::vector<std::string> languages_;
    std::unique_ptr<PhotoShelf> shelf_;
    int albumPage_ = 0;
    std::string bigPhoto_;  ///< the photo shown big, "" for none
    std::vector<std::unique_ptr<Sprite>> slotPictures_;  ///< what the album's slots show
    std::unique_ptr<Sprite> bigPicture_;                 ///< what the big view shows
    bool left_ = false;
};

}  // namespace pawlour
