// The grown-ups' corner on its real scene data: the way in through the parental gate, the
// volumes kept across a restart, the play-time limit and the sleeping screen, the album on
// real photos beside damaged and foreign files, the reset, and the language switch.
#include <gtest/gtest.h>
#include "platform/build_tree.h"
#include "tests/build_tree_paths.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/photo_album.h"
#include "app/png_writer.h"
#include "economy/progress_keys.h"
#include "exe_fixture.h"
#include "platform/components.h"
#include "platform/input.h"
#include "platform/photo.h"
#include "platform/photo_shelf.h"
#include "platform/runtime.h"
#include "platform/scene_catalogue.h"
#include "platform/settings.h"
#include "platform/texts.h"
#include "shell/grownups_corner.h"
#include "shell/grownups_language.h"
#include "shell/main_menu.h"
#include "common/parental_gate.h"
#include "shell/play_time.h"

namespace pawlour {
namespace {

using apptest::TempDir;

// 2 March 2026, 09:00 local time, and the next morning.
std::time_t Morning(int day = 2) { return *ParseLocalMinute("2026-03-0" + std::to_string(day) + "T09:00"); }

/// One game on a settings store, started in a scene of the real data.
struct Game {
    // Everything is in place once the constructor ends, with no scene loaded yet: the restart test
    // finds the saved volumes applied here, before it starts any scene. A test that writes
    // settings afterwards must have them read again, as the sleeping-screen test does with
    // PlayTime::Install.
    explicit Game(std::unique_ptr<SettingsStore> store = SettingsStore::InMemory(), std::string dataDir = PAWLOUR_DATA_DIR,
                  std::optional<std::time_t> now = Morning()) {
        // The store goes in before anything else, so that the write below and whatever the later
        // steps read or save land in the caller's store, which may be a file kept from an earlier
        // Game.
        rt.UseSettings(std::move(store));
        rt.Settings().SetInt("privacy", 1);
        std::string error;
        // gtest's fatal assertions cannot be used in a constructor, so a failed setup is reported
        // with its error and the test still runs on.
        EXPECT_TRUE(SetUpScenes(rt, dataDir, error)) << error;
        StartGrownUpsSettings(now);
    }
    void Start(const char* scene) {
        rt.SceneList().Load(scene);
        Frames(2);
        // Two frames have run by now, and either object may be missing from the scene, in which
        // case Find gives null and nothing is switched off.
        if (GameObject* prompt = Find("RateusPrompt")) prompt->SetActive(false);
        if (GameObject* layer = Find("TransLayer")) layer->SetActive(false);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Frame(Runtime::kFrameTime);
    }
    // Down and Up go into separate frames, so the game sees a press and then a release, as from a
    // real finger. A tap therefore moves game time on by two frames, which counts where a test
    // measures play time.
    void Tap(Vec2 at) {
        rt.InputQueue().Push({InputEvent::Kind::Down, at});
        rt.Frame(Runtime::kFrameTime);
        rt.InputQueue().Push({InputEvent::Kind::Up, at});
        rt.Frame(Runtime::kFrameTime);
    }
    // Calls the button itself without going through the input queue, so neither its position nor
    // its hit area is tested; use Tap for that. The name must belong to an object of the current
    // scene that has a SpriteButton, as nothing here checks for null.
    void Press(const char* name) {
        Find(name)->Get<SpriteButton>()->Press();
        Frames(2);
    }
    void Back() {
        rt.InputQueue().Push({InputEvent::Kind::Back});
        Frames(2);
    }
    /// Answers the gate that shows: right, or one more than right.
    void Answer(bool right) {
        ParentalGate* gate = ParentalGate::Showing();
        // A fatal assertion leaves only this helper, not the test that called it: the caller goes
        // on and fails at its own next check.
        ASSERT_NE(gate, nullptr);
        // The gate asks for a product. With 3 and 4 the right answer is 12, typed as the keys 1
        // and 2, and the wrong one is 13. The digits come from the number itself, so an answer of
        // any length is typed in full.
        const int answer = gate->First() * gate->Second() + (right ? 0 : 1);
        for (char d : std::to_string(answer)) Tap(ParentalGate::KeyPosition(d - '0'));
        Frames(2);
    }
    /// Opens the corner from the main menu through the gate.
    void OpenCorner() {
        // The corner has to be reached this way, because loading its scene directly sends the game
        // back to the menu. The tap is at the centre of the "grownups" button.
        Start("MainMenu");
        Tap({-8.0f, 4.05f});
        Answer(true);
        ASSERT_EQ(rt.SceneList().ActiveName(), "GrownUps");
        corner = GrownUpsCorner::Instance();
        ASSERT_NE(corner, nullptr);
    }
    std::string Scene() const { return rt.SceneList().ActiveName(); }

    Runtime rt;
    GrownUpsCorner* corner = nullptr;
};

// ---- the way in ----

TEST(GrownUpsWayIn, OnlyARightGateAnswerOpensTheCorner) {
    enum class Then { Right, Wrong, Cancel, Back };
    for (Then then : {Then::Right, Then::Wrong, Then::Cancel, Then::Back}) {
        Game g;
        g.Start("MainMenu");
        // The button's hit area is at least 1.5 × 1.5 units, and far from the child's buttons.
        const auto size = Find("grownups")->Need<BoxCollider>().size;
        EXPECT_GE(size.x, 1.5f);
        EXPECT_GE(size.y, 1.5f);
        // Half of the smallest accepted side is 0.75, so a point 0.7 away from the centre on both
        // axes, at (-7.3, 3.35), still lies inside the area, near its corner.
        g.Tap({-8.0f + 0.7f, 4.05f - 0.7f});  // the edge of the area
        ASSERT_NE(ParentalGate::Showing(), nullptr);
        if (then == Then::Right) g.Answer(true);
        if (then == Then::Wrong) g.Answer(false);
        if (then == Then::Cancel) g.Tap(ParentalGate::kCancelPosition);
        if (then == Then::Back) g.Back();
        g.Frames(3);
        EXPECT_EQ(ParentalGate::Showing(), nullptr);
        EXPECT_EQ(g.Scene(), then == Then::Right ? "GrownUps" : "MainMenu") << static_cast<int>(then);
        // The back key that closed the gate opened no menu panel.
        if (then == Then::Back) {
            EXPECT_FALSE(Find("RateUs")->ActiveSelf());
        }
    }
}

// Start loads the scene by name with no gate answered, so the corner itself has to notice and
// leave. It gets four frames for that, two in Start and two here.
TEST(GrownUpsWayIn, TheCornerLoadedWithoutTheGateGoesBackToTheMenu) {
    Game g;
    g.Start("GrownUps");
    g.Frames(2);
    EXPECT_EQ(g.Scene(), "MainMenu");
}

TEST(GrownUpsWayIn, BackKeyAndCloseButtonLeaveForTheMenu) {
    for (bool back : {true, false}) {
        Game g;
        g.OpenCorner();
        if (back)
            g.Back();
        else
            g.Press("Close");
        g.Frames(2);
        EXPECT_EQ(g.Scene(), "MainMenu");
    }
}

// ---- volumes ----

Vec2 SliderPoint(const char* slider, int percent) {
    // The track's position is its middle, so 50 percent maps to the position itself. On a track 6
    // units wide, 40 percent gives (0.4 - 0.5) * 6, which is 0.6 units left of the middle.
    // Percentages outside 0 to 100 would give points beyond the ends.
    const GameObject& track = *Find(slider);
    const float width = track.Get<VolumeSlider>()->width;
    return {track.Position().x + (static_cast<float>(percent) / 100.f - 0.5f) * width, track.Position().y};
}

TEST(GrownUpsVolumes, SlidersAreSavedAppliedAtOnceAndAgainAfterARestart) {
    TempDir dir;
    const std::string file = dir.File("settings.db");
    {
        // The inner block destroys this Game, and its store with it, before the same file is
        // opened again below. What the second Game knows can then come only from the file.
        Game g(SettingsStore::OpenFile(file));
        g.OpenCorner();
        g.Tap(SliderPoint("MusicSlider", 40));
        g.Tap(SliderPoint("SoundsSlider", 72));  // between steps: the nearest step
        EXPECT_FLOAT_EQ(AudioListener::musicVolume, 0.4f);
        EXPECT_FLOAT_EQ(AudioListener::soundsVolume, 0.7f);
        EXPECT_EQ(Find("MusicSliderPercent")->Need<SpriteTextMesh>().text, "40 %");
        // Past either end the knob stops at the end.
        g.Tap({SliderPoint("SoundsSlider", 100).x + 0.5f, SliderPoint("SoundsSlider", 100).y});
        EXPECT_FLOAT_EQ(AudioListener::soundsVolume, 1.f);
        g.Tap({SliderPoint("SoundsSlider", 0).x - 0.5f, SliderPoint("SoundsSlider", 0).y});
        EXPECT_FLOAT_EQ(AudioListener::soundsVolume, 0.f);
        // The two taps past the ends left the sounds at 0, so this one puts back the 0.7 that is
        // expected after the restart.
        g.Tap(SliderPoint("SoundsSlider", 70));
    }
    // The volumes are static and outlive the first Game. Without this line the checks below would
    // pass on leftover values even if nothing had been saved.
    AudioListener::musicVolume = AudioListener::soundsVolume = 1.f;  // a new process
    Game again(SettingsStore::OpenFile(file));
    EXPECT_FLOAT_EQ(AudioListener::musicVolume, 0.4f);
    EXPECT_FLOAT_EQ(AudioListener::soundsVolume, 0.7f);
    again.Start("MainMenu");
    // The menu's sound switch still silences everything on top of them, and gives it back.
    again.rt.FindComponent<MainMenuButtons>()->SoundHandle(1);
    EXPECT_FLOAT_EQ(AudioListener::LevelOf(1.f, true), 0.f);
    again.rt.FindComponent<MainMenuButtons>()->SoundHandle(2);
    // The level is the sound's own volume times the slider it falls under, chosen by the second
    // argument: 1 * 0.4 for music, and 0.5 * 0.7 = 0.35 for the other sounds.
    EXPECT_FLOAT_EQ(AudioListener::LevelOf(1.f, true), 0.4f);
    EXPECT_FLOAT_EQ(AudioListener::LevelOf(0.5f, false), 0.35f);
    // The kept music is the one under the music slider.
    EXPECT_TRUE(Find("bgsound") == nullptr || Find("bgsound")->Need<AudioSource>().music);
    // Static again: later tests in the same process should start at full volume.
    AudioListener::musicVolume = AudioListener::soundsVolume = 1.f;
}

// ---- play time ----

TEST(GrownUpsPlayTime, LimitChoicesAreSavedAndMarked) {
    Game g;
    g.OpenCorner();
    g.Press("TabTime");
    // The index is the number in the button's name and the value is the minutes that are saved, so
    // Limit2 stores 30.
    const int expected[] = {0, 15, 30, 45, 60};
    for (int i = 0; i < 5; ++i) {
        g.Press(("Limit" + std::to_string(i)).c_str());
        EXPECT_EQ(g.rt.Settings().GetInt(PlayTimeKeys::Limit), expected[i]);
        EXPECT_EQ(Find(("Limit" + std::to_string(i)).c_str())->Need<SpriteDisplay>().sprite->name, "menu-pill-green");
    }
}

// The dress-up's demo, started 16 minutes into the day's play.
std::string LateDressup(const TempDir& dir, double late) {
    // Only lines that begin with a decimal number are copied, with that number moved on by `late`:
    // 12.5 with a `late` of 960 becomes 972.5, and the rest of the line stays as it was. Other
    // lines, comments included, are dropped. Both files are closed on return, so the caller can
    // hand the path to another process at once.
    std::ifstream in(std::string(PAWLOUR_DATA_DIR) + "/demo/4dressup.replay");
    std::ofstream out(dir.File("late.replay"));
    const std::regex timed(R"(^(\d+\.\d+)(.*)$)");
    std::smatch m;
    for (std::string line; std::getline(in, line);)
        if (std::regex_match(line, m, timed)) out << std::stod(m[1].str()) + late << m[2].str() << '\n';
    return dir.File("late.replay");
}

// An object that is in the dump but hidden, itself or through a parent, counts as absent.
bool DumpHas(const std::string& file, const std::string& path) {
    auto dump = nlohmann::json::parse(apptest::ReadWhole(file), nullptr, false);
    for (auto& o : dump["objects"])
        if (o["path"] == path && o["active_in_hierarchy"] == true) return true;
    return false;
}

TEST(GrownUpsPlayTime, SixteenMinutesEndAtTheNextCompletionAndANewDayStartsFresh) {
    TempDir dir;
    {
        // The block closes the store before the game, a separate process, opens the same file.
        auto store = SettingsStore::OpenFile(dir.File("settings.db"));
        store->SetInt("privacy", 1);
        store->SetInt(PlayTimeKeys::Limit, 15);
    }
    // The limit of 15 minutes passes at 900 seconds, while the demo's first event comes after 960.
    // The dump at 985 is taken about 25 seconds into the moved demo, once the completion has led
    // to the menu.
    const std::string replay = LateDressup(dir, 16 * 60);
    auto run = apptest::RunPawlour(dir, "--headless --scene 4dressup --replay " + replay +
                                            " --now 2026-03-02T09:00 --log-scenes --dump end.json --at 985");
    ASSERT_EQ(run.code, 0) << run.err;
    // The first hair style finishes the dress-up: the pet says goodbye and the menu comes up
    // asleep, instead of the selection that the demo's next button would open.
    EXPECT_EQ(run.err, "scene 4dressup\nscene MainMenu\n");
    EXPECT_TRUE(DumpHas(dir.File("end.json"), "SleepingPet/SleepNight"));
    // Later the same day the total is still there; the next morning starts afresh.
    run = apptest::RunPawlour(dir, "--headless --scene MainMenu --now 2026-03-02T18:00 --seconds 1 --dump same.json --at 0.5");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(DumpHas(dir.File("same.json"), "SleepingPet/SleepNight"));
    run = apptest::RunPawlour(dir, "--headless --scene MainMenu --now 2026-03-03T08:00 --seconds 1 --dump next.json --at 0.5");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_FALSE(DumpHas(dir.File("next.json"), "SleepingPet/SleepNight"));
    // The total is kept in seconds. The morning run lasts one second, so a value under 5 shows
    // that the 960 and more of the day before were dropped and not added to.
    EXPECT_LT(SettingsStore::OpenFile(dir.File("settings.db"))->GetInt(PlayTimeKeys::Played), 5);
}

TEST(GrownUpsPlayTime, OnlyTheGateOpensTheSleepingScreen) {
    for (const char* choice : {"SleepMore", "SleepEnd"}) {
        Game g;
        // The Game constructor has already run, so these three keys are written too late for it,
        // and the install below is needed. The limit is in minutes and the played time in seconds:
        // 960 against 15 * 60 = 900. The day is written as year, month and day in one number and
        // has to match Morning(), or the total would belong to another day.
        g.rt.Settings().SetInt(PlayTimeKeys::Limit, 15);
        g.rt.Settings().SetInt(PlayTimeKeys::Day, 20260302);
        g.rt.Settings().SetInt(PlayTimeKeys::Played, 16 * 60);
        PlayTime::Install(Morning());  // reads the day's total again
        g.Start("MainMenu");
        g.Frames(90);  // the menu's buttons have slid in
        ASSERT_NE(SleepingPet::Showing(), nullptr);
        // Nothing a child can press gets through: play, the gift, the back key, a wrong answer.
        g.Tap({0.94f, 0.04f});
        g.Tap({6.6f, -3.2f});
        g.Back();
        EXPECT_EQ(g.Scene(), "MainMenu");
        EXPECT_FALSE(Find("RateUs")->ActiveSelf());
        // Both rounds start at the same door, so the only difference between no choices and the
        // choices is the answer given to the gate.
        g.Tap(SleepingPet::kDoorPosition);
        g.Answer(false);
        EXPECT_EQ(Find("SleepChoices"), nullptr);
        g.Tap(SleepingPet::kDoorPosition);
        g.Answer(true);
        ASSERT_NE(Find("SleepChoices"), nullptr);
        g.Tap(std::string(choice) == "SleepMore" ? SleepingPet::kMorePosition : SleepingPet::kEndPosition);
        g.Frames(2);
        EXPECT_EQ(SleepingPet::Showing(), nullptr) << choice;
        EXPECT_FALSE(PlayTime::TimeIsUp()) << choice;
        // This is the point that did nothing while the pet slept. That it now opens the selection
        // proves the earlier tap was held back and did not simply miss the button.
        g.Tap({0.94f, 0.04f});
        g.Frames(2);
        EXPECT_EQ(g.Scene(), "Selection") << choice;
        if (std::string(choice) == "SleepMore") {  // fifteen minutes from now, then asleep again
            // Sixty frames make a second, so fifteen minutes are 54000 frames. The first stretch
            // stops about two seconds short of that and the second runs about one second past it,
            // which pins the moment from both sides.
            g.Frames(15 * 60 * 60 - 120);
            EXPECT_FALSE(PlayTime::TimeIsUp());
            g.Frames(180);
            EXPECT_TRUE(PlayTime::TimeIsUp());
        }
    }
}

// ---- the album ----

std::string PhotoPng(Uint8 red) {
    // The size matters to the album test, which expects a width of 1280 in the big view and 320 in
    // a slot. The red value makes one photo's bytes differ from another's. The PNG is a string of
    // its own, so the surface can be freed before returning.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, red, 120, 200, 255));
    std::string png = EncodePng(CopyPixels(*s));
    SDL_FreeSurface(s);
    return png;
}

void WaitForShelf(Game& g, PhotoShelf& shelf) {
    // The shelf's work needs real time, which frames alone do not give, hence the sleep. At least
    // two rounds run even when the shelf is not busy, so that work begun by a frame is not missed.
    // After 500 rounds, 2.5 seconds of sleep, it gives up silently and the caller's checks fail.
    for (int i = 0; i < 500 && (shelf.Busy() || i < 2); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        g.Frames(1);
    }
}

TEST(GrownUpsAlbum, RealPhotosNewestFirstDamagedAndForeignFilesSkippedDeleteAsksOnce) {
    TempDir dir;
    const std::string photos = dir.File("Pawlour");
    std::filesystem::create_directories(photos);
    auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(photos + "/" + name, std::ios::binary) << bytes;
    };
    const std::string png = PhotoPng(200);
    write("1bathing-2026-03-01-100000.png", png);
    write("2spa-2026-03-02-090000.png", PhotoPng(40));
    // The same second as the photo above, told apart by the added number; it counts as the newer
    // of the two.
    write("2spa-2026-03-02-090000-2.png", png);
    // This name and the next fit the album's pattern, so only their contents can rule them out.
    // holiday.png is the reverse: a sound picture under a name that is not the album's.
    write("3makeup-2026-03-02-080000.png", png.substr(0, png.size() / 2));  // cut short
    write("4dressup-2026-03-02-070000.png", "not a picture at all");       // damaged inside
    write("holiday.png", png);                                           // someone else's
    write("notes.txt", "shopping list");
    PhotoAlbum album(photos);
    // The album has to be in use before the corner opens. Declared in this order, the Game is
    // destroyed first, then the scope, then the album, so nothing outlives what it refers to.
    PhotoTakerScope use(album);

    Game g;
    g.OpenCorner();
    g.Press("TabPhotos");
    PhotoShelf* shelf = g.corner->Shelf();
    ASSERT_NE(shelf, nullptr);
    WaitForShelf(g, *shelf);
    std::vector<std::string> names;
    for (auto& p : shelf->Photos()) names.push_back(std::filesystem::path(p).filename().string());
    // The order follows the date and time inside the name: the files were written in another
    // order, and sorting by the leading number or word would give a different list.
    EXPECT_EQ(names, (std::vector<std::string>{"2spa-2026-03-02-090000-2.png", "2spa-2026-03-02-090000.png",
                                               "1bathing-2026-03-01-100000.png"}));
    for (int i = 1; i <= 8; ++i) {
        GameObject& slot = *Find(("Slot" + std::to_string(i)).c_str());
        EXPECT_EQ(slot.ActiveSelf(), i <= 3) << i;
        if (i > 3) continue;
        const Sprite* shown = slot.Child(0).Need<UIRawImage>().texture;
        ASSERT_TRUE(shown && shown->pixels) << i;
        EXPECT_EQ(shown->pixels->width, 320);
    }
    EXPECT_FALSE(Find("AlbumNone")->ActiveSelf());
    EXPECT_FALSE(Find("AlbumNext")->ActiveSelf());

    // A tap shows it big; delete asks once more, "keep it" keeps it, "yes" deletes it.
    g.Press("Slot2");
    WaitForShelf(g, *shelf);
    ASSERT_TRUE(Find("BigView")->ActiveSelf());
    EXPECT_EQ(Find("BigPicture")->Need<UIRawImage>().texture->pixels->width, 1280);
    g.Press("BigDelete");
    EXPECT_TRUE(Find("DeleteConfirm")->ActiveSelf());
    g.Press("DeleteNo");
    EXPECT_TRUE(std::filesystem::exists(photos + "/2spa-2026-03-02-090000.png"));
    g.Press("BigDelete");
    g.Press("DeleteYes");
    EXPECT_FALSE(std::filesystem::exists(photos + "/2spa-2026-03-02-090000.png"));
    EXPECT_FALSE(Find("BigView")->ActiveSelf());
    // The list closes up after the delete: two photos fill the first two slots and the third is
    // hidden.
    EXPECT_EQ(shelf->Photos().size(), 2u);
    EXPECT_FALSE(Find("Slot3")->ActiveSelf());
    EXPECT_TRUE(std::filesystem::exists(photos + "/holiday.png"));
}

TEST(GrownUpsAlbum, PagesOfEightAndNoPhotosSaysSo) {
    TempDir dir;
    std::filesystem::create_directories(dir.File("p"));
    const std::string png = PhotoPng(90);
    // Ten photos one second apart, named from 090000 to 090009, make one full page of eight and a
    // second page of two.
    for (int i = 0; i < 10; ++i)
        std::ofstream(dir.File("p/1bathing-2026-03-02-0900" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".png"),
                      std::ios::binary)
            << png;
    PhotoAlbum album(dir.File("p"));
    {
        // The inner block ends the album's use, so the Game after it finds no album at all, which
        // is a different case from an empty folder.
        PhotoTakerScope use(album);
        Game g;
        g.OpenCorner();
        g.Press("TabPhotos");
        WaitForShelf(g, *g.corner->Shelf());
        EXPECT_EQ(Find("AlbumPageText")->Need<SpriteTextMesh>().text, "1 / 2");
        g.Press("AlbumNext");
        EXPECT_EQ(Find("AlbumPageText")->Need<SpriteTextMesh>().text, "2 / 2");
        EXPECT_TRUE(Find("Slot2")->ActiveSelf());
        EXPECT_FALSE(Find("Slot3")->ActiveSelf());
        g.Press("AlbumNext");  // no page after the last
        // The page index starts at 0, so the second page, shown as "2 / 2", is 1.
        EXPECT_EQ(g.corner->AlbumPage(), 1);
    }
    Game none;  // no photos kept at all: headless without a folder
    none.OpenCorner();
    none.Press("TabPhotos");
    EXPECT_TRUE(Find("AlbumNone")->ActiveSelf());
    EXPECT_FALSE(Find("Slot1")->ActiveSelf());
}

// ---- reset ----

TEST(GrownUpsReset, ClearsExactlyTheProgressKeysAfterASecondYes) {
    Game g;
    SettingsStore& s = g.rt.Settings();
    // Every key gets a value first, so that its absence after the reset means it was removed. The
    // score is then set to 120, a value of its own for the check that "no" changes nothing.
    for (std::string_view key : kProgressKeys) s.SetInt(key, 1);
    s.SetInt("TotalScore", 120);
    const std::map<std::string, int> kept = {{"privacy", 1}, {"rateus", 1}, {"GrownUpsLimit", 30},
                                             {"GrownUpsMusicVolume", 60}, {"GrownUpsLanguage", 0x6465}};
    for (auto& [k, v] : kept) s.SetInt(k, v);
    g.OpenCorner();
    g.Press("TabReset");
    g.Press("ResetButton");
    ASSERT_TRUE(Find("ResetConfirm")->ActiveSelf());
    g.Press("ResetNo");
    EXPECT_EQ(s.GetInt("TotalScore"), 120);
    g.Press("ResetButton");
    g.Press("ResetYes");
    EXPECT_TRUE(Find("ResetDone")->ActiveSelf());
    // The keys must be gone and not merely 0, which GetInt alone might not tell apart.
    for (std::string_view key : kProgressKeys) EXPECT_FALSE(s.HasKey(key)) << key;
    for (auto& [k, v] : kept) EXPECT_EQ(s.GetInt(k), v) << k;
}

// Every padlock of the game stores its object's name: each must be among the progress keys.
TEST(GrownUpsReset, EveryLockOfTheScenesIsAProgressKey) {
    std::set<std::string> locks;
    // A std::function, because a plain lambda cannot call itself by name. An object without
    // components or children yields an empty array, which ends the descent there. A lock found in
    // several scenes is kept once in the set.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
        for (auto& c : o.value("components", nlohmann::json::array()))
            if (c.value("type", "") == "WatchAdsPopHandle") locks.insert(o["name"]);
        for (auto& child : o.value("children", nlohmann::json::array())) walk(child);
    };
    for (auto& entry : std::filesystem::directory_iterator(std::string(PAWLOUR_DATA_DIR) + "/scenes")) {
        const auto scene = nlohmann::json::parse(apptest::ReadWhole(entry.path().string()));
        for (auto& o : scene["objects"]) walk(o);
    }
    // Without this, a renamed component type or an empty scene folder would leave nothing to
    // check, and the test would pass.
    ASSERT_FALSE(locks.empty());
    for (const std::string& lock : locks)
        EXPECT_NE(std::find(kProgressKeys.begin(), kProgressKeys.end(), lock), kProgressKeys.end()) << lock;
}

// ---- language ----

TEST(GrownUpsLanguage, TheSwitchChangesEveryCatalogueTextOnScreenAndIsSaved) {
    // A data folder like the game's with a made-up language beside English.
    TempDir dir;
    // Everything but the texts is linked from the real data. The texts folder is created anew, so
    // the catalogues written below never touch the game's own.
    for (auto& entry : std::filesystem::directory_iterator(PAWLOUR_DATA_DIR))
        if (entry.path().filename() != "texts") std::filesystem::create_symlink(entry.path(), dir.File(entry.path().filename().string()));
    std::filesystem::create_directories(dir.File("texts"));
    auto english = nlohmann::json::parse(apptest::ReadWhole(std::string(PAWLOUR_DATA_DIR) + "/texts/en.json"));
    english["language.xx"] = "Xxish";  // every catalogue names each language in its own words
    nlohmann::json other;
    // The prefix makes each text differ from its English one, so a text that was not switched
    // cannot pass for a switched one. The two language names are put back afterwards, as they read
    // the same in every catalogue.
    for (auto& [k, v] : english.items()) other[k] = "Xx " + v.get<std::string>();
    other["language.en"] = english["language.en"];
    other["language.xx"] = english["language.xx"];
    std::ofstream(dir.File("texts/en.json")) << english.dump();
    std::ofstream(dir.File("texts/xx.json")) << other.dump();

    Game g(SettingsStore::InMemory(), dir.Path());
    g.OpenCorner();
    EXPECT_EQ(g.corner->Languages(), (std::vector<std::string>{"en", "xx"}));
    g.Press("TabLanguage");
    g.Press("Language-xx");
    EXPECT_EQ(g.rt.Texts().Language(), "xx");
    EXPECT_EQ(SavedLanguage(g.rt.Settings()), "xx");
    int texts = 0;
    for (GameObject* o : g.rt.Objects())
        if (auto* t = o->Get<TranslatedText>(); t && o->ActiveInHierarchy()) {
            ++texts;
            EXPECT_EQ(o->Need<SpriteTextMesh>().text, other[t->key].get<std::string>()) << t->key;
        }
    // The loop checks only what it finds, so this minimum keeps it from passing on a screen
    // without translated texts.
    EXPECT_GE(texts, 8);  // the title, the tabs and the page's heading
    g.Press("TabAbout");
    // The version is filled into the text after translation. This page was not open when the
    // language changed, so it also shows that pages opened later follow the choice.
    EXPECT_EQ(Find("VersionText")->Need<SpriteTextMesh>().text, "Xx Pawlour, version " PAWLOUR_VERSION);
    EXPECT_EQ(Find("Licence")->Need<SpriteTextMesh>().text, other["corner.about.licence"]);
}

// The saved choice speaks at the next start, headless too; --lang wins for its run and
// leaves the choice as it was. The consent panel over the first main menu is in the catalogue.
TEST(GrownUpsLanguage, TheSavedChoiceAppliesAtStartAndTheRunsOwnWins) {
    const auto french = nlohmann::json::parse(apptest::ReadWhole(std::string(PAWLOUR_DATA_DIR) + "/texts/fr.json"));
    const auto english = nlohmann::json::parse(apptest::ReadWhole(std::string(PAWLOUR_DATA_DIR) + "/texts/en.json"));
    const std::string line = "menu.privacy.line1";
    struct Case {
        const char* saved;  // the corner's choice, "" for none
        const char* lang;   // --lang, "" for none
        const nlohmann::json* shown;
    } cases[] = {{"", "", &english}, {"fr", "", &french}, {"fr", "en", &english}, {"", "fr", &french}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("saved ") + c.saved + ", --lang " + c.lang);
        TempDir dir;
        // The choice is saved through the same function for each case, and the store is closed
        // before the game starts on the file.
        if (*c.saved) {
            auto store = SettingsStore::OpenFile(dir.File("settings.db"));
            TextCatalogue texts(PAWLOUR_DATA_DIR);
            ASSERT_TRUE(ChooseLanguage(*store, texts, c.saved));
        }
        auto run = apptest::RunPawlour(dir, std::string("--headless --scene MainMenu --seconds 1 --dump state.json --at 1") +
                                                (*c.lang ? std::string(" --lang ") + c.lang : ""));
        ASSERT_EQ(run.code, 0) << run.err;
        // The line is looked for anywhere in the dump's raw text, so the check does not depend on
        // which object shows it.
        EXPECT_NE(apptest::ReadWhole(dir.File("state.json")).find((*c.shown)[line].get<std::string>()), std::string::npos);
        auto store = SettingsStore::OpenFile(dir.File("settings.db"));
        // Covers both halves: a run with --lang leaves a saved choice alone, and one without a
        // saved choice does not save its own.
        EXPECT_EQ(SavedLanguage(*store), *c.saved ? std::optional<std::string>(c.saved) : std::nullopt);
    }
}

// ---- the demo ----

TEST(GrownUpsDemo, OpensTheCornerSetsBothVolumesAndALimitAndGoesBack) {
    TempDir dir;
    auto run = apptest::RunPawlour(dir, "--headless --scene MainMenu --log-scenes --replay " +
                                            std::string(PAWLOUR_DATA_DIR) + "/demo/grownups.replay");
    ASSERT_EQ(run.code, 0) << run.err;
    // The whole error output is compared, so an extra scene change or any warning fails the test
    // as well.
    EXPECT_EQ(run.err, "scene MainMenu\nscene GrownUps\nscene MainMenu\n");
    auto store = SettingsStore::OpenFile(dir.File("settings.db"));
    EXPECT_EQ(store->GetInt(VolumeKeys::Music), 50);
    EXPECT_EQ(store->GetInt(VolumeKeys::Sounds), 30);
    EXPECT_EQ(store->GetInt(PlayTimeKeys::Limit), 30);
}

}  // namespace
}  // namespace pawlour
