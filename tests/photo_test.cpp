// The photo of the finished pet: at each activity's end the camera button beside the next
// button keeps the picture of the pet in its scene without the buttons, and a photo that
// cannot be kept is one warning while the game goes on.
#include <SDL2/SDL.h>
#include "platform/build_tree.h"
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/photo_album.h"
#include "app/screenshot.h"
#include "app_fixture.h"
#include "exe_fixture.h"
#include "platform/components.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/photo.h"
#include "platform/runtime.h"
#include "platform/scene_catalogue.h"
#include "scenes/bath_scene.h"
#include "scenes/dressup_scene.h"
#include "scenes/makeup_scene.h"
#include "scenes/spa_scene.h"
#include "common/photo_button.h"

namespace pawlour {
namespace {

using apptest::RgbAt;
using apptest::TempDir;
namespace fs = std::filesystem;

// The picture's pixel of a world point (the whole 1280×720 canvas is the camera's view).
SDL_Point Pixel(Vec2 world) {
    const float ppu = 720.f / 10.f;
    return {static_cast<int>(640.f + world.x * ppu), static_cast<int>(360.f - world.y * ppu)};
}

Vec2 At(const GameObject& o) { return {o.Position().x, o.Position().y}; }

// Keeps its photos in an album and, in the same moment, draws the game as the screen shows it,
// so that the two pictures can be compared pixel by pixel.
class WitnessedAlbum : public PhotoTaker {
public:
    explicit WitnessedAlbum(std::string folder) : album(std::move(folder)) {}
    bool Take(const Runtime& rt, std::string_view subject, std::string& error) override {
        screen.Draw(rt);
        return album.Take(rt, subject, error);
    }
    PhotoAlbum album;
    OffscreenCanvas screen;
};

struct Activity {
    const char* scene;
    std::function<Component*()> controller;  // the one that runs `endscene`
    Vec2 face;                               // a point on the pet's face
    std::vector<const char*> kept;           // things of the scene that a child presses, in the photo
    std::vector<const char*> leftOut;        // the screen's controls besides the next and camera buttons
};

const std::vector<Activity> kActivities = {
    {"1bathing", [] { return static_cast<Component*>(BathScene::instance); }, {0.f, 0.9f},
     {"ShawerValve", "DrainValve"}, {"homebtn"}},
    {"2spa", [] { return static_cast<Component*>(SpaScene::instance); }, {0.f, 1.9f}, {}, {"homebtn"}},
    {"3makeup", [] { return static_cast<Component*>(MakupScene::instance); }, {0.f, 0.8f}, {},
     {"homebtn", "PanelLashes", "CircleBlush"}},  // the panel's frame between its options
    {"4dressup", [] { return static_cast<Component*>(DressupScene::instance); }, {0.f, 0.4f}, {}, {"homebtn"}},
};

class PhotoTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(SetUpScenes(rt, PAWLOUR_DATA_DIR, error)) << error;
    }
    // Plays `scene` to its end the short way: its controller's `endscene`, then the slide.
    GameObject* FinishActivity(const Activity& a) {
        rt.SceneList().Load(a.scene);
        rt.Frame(Runtime::kFrameTime);
        a.controller()->Object().SendMessage("endscene");
        rt.Advance(1.2f);
        return rt.Find("camerabtn");
    }
    void Press(Vec2 world) {
        rt.InputQueue().Push({InputEvent::Kind::Down, world});
        rt.Frame(Runtime::kFrameTime);
        rt.InputQueue().Push({InputEvent::Kind::Up, world});
        rt.Frame(Runtime::kFrameTime);
    }
    static std::vector<std::filesystem::path> Files(const std::string& folder) {
        std::vector<std::filesystem::path> files;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(folder, ec)) files.push_back(e.path());
        return files;
    }

    Runtime rt;
    TempDir dir;
    LogCapture log;
};

TEST_F(PhotoTest, TheCameraButtonKeepsThePetInItsSceneWithoutTheControls) {
    for (const Activity& a : kActivities) {
        SCOPED_TRACE(a.scene);
        const std::string folder = dir.File(std::string(a.scene) + "/Pawlour");  // made by the album
        WitnessedAlbum album(folder);
        PhotoTakerScope use(album);
        GameObject* camera = FinishActivity(a);
        ASSERT_NE(camera, nullptr) << "no camera button once the next button is in";
        GameObject* next = rt.Find("nextbtn");
        EXPECT_NEAR(camera->Position().y, next->Position().y, 0.3f);  // beside it
        EXPECT_GT(std::abs(camera->Position().x - next->Position().x), 1.2f);
        EXPECT_TRUE(Files(folder).empty());  // nothing before the press

        Press(At(*camera));
        album.album.Finish();  // the file is written beside the game
        const auto files = Files(folder);
        ASSERT_EQ(files.size(), 1u);
        const std::string name = files[0].filename().string();
        EXPECT_EQ(name.rfind(std::string(a.scene) + "-", 0), 0u) << name;
        EXPECT_EQ(files[0].extension(), ".png");
        EXPECT_NE(rt.Find("photoflash"), nullptr);
        EXPECT_EQ(camera->Get<AudioSource>()->PlayCount(), 1);

        SDL_Surface* loaded = IMG_Load(files[0].c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        SDL_Surface* photo = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        ASSERT_EQ(photo->w, 1280);
        ASSERT_EQ(photo->h, 720);
        SDL_Surface* screen = album.screen.Surface();

        // The pet's face, pixel for pixel as the screen showed it.
        const SDL_Point face = Pixel(a.face);
        int differing = 0;
        std::set<Uint32> colours;
        for (int y = face.y - 30; y <= face.y + 30; ++y)
            for (int x = face.x - 30; x <= face.x + 30; ++x) {
                differing += RgbAt(photo, x, y) != RgbAt(screen, x, y);
                colours.insert(RgbAt(photo, x, y));
            }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(colours.size(), 20u) << "the face is more than a flat colour";
        // Where the buttons stand on the screen, the photo shows what is behind them.
        std::vector<GameObject*> leftOut = {next, camera};
        for (const char* name : a.leftOut) leftOut.push_back(rt.Find(name));
        for (GameObject* control : leftOut) {
            ASSERT_NE(control, nullptr);
            const SDL_Point p = Pixel(At(*control));
            EXPECT_NE(RgbAt(photo, p.x, p.y), RgbAt(screen, p.x, p.y)) << control->Name();
        }
        // The bath's taps are the bath's, not the screen's: the photo keeps them as shown.
        for (const char* name : a.kept) {
            const SDL_Point p = Pixel(At(*rt.Find(name)));
            EXPECT_EQ(RgbAt(photo, p.x, p.y), RgbAt(screen, p.x, p.y)) << name;
        }
        SDL_FreeSurface(photo);
    }
}

TEST_F(PhotoTest, EveryPressKeepsOneMorePhotoAndASecondSlideNoSecondButton) {
    WitnessedAlbum album(dir.Path());
    PhotoTakerScope use(album);
    GameObject* camera = FinishActivity(kActivities[3]);
    ASSERT_NE(camera, nullptr);
    DressupScene::instance->Object().SendMessage("endscene");  // a further hair style
    rt.Advance(1.2f);
    EXPECT_EQ(rt.FindAll("camerabtn").size(), 1u);
    Press(At(*camera));
    Press(At(*camera));
    album.album.Finish();
    EXPECT_EQ(Files(dir.Path()).size(), 2u);  // the same second: the second one is numbered
}

TEST_F(PhotoTest, WithNoAlbumThePressFlashesAndKeepsNothing) {
    ASSERT_FALSE(PhotosKept());
    GameObject* camera = FinishActivity(kActivities[0]);
    ASSERT_NE(camera, nullptr);
    Press(At(*camera));
    EXPECT_NE(rt.Find("photoflash"), nullptr);
    for (const std::string& line : log.Lines()) EXPECT_EQ(line.rfind("photo not saved", 0), std::string::npos) << line;
}

// A folder that cannot take the photo: one warning, nothing on the screen but the flash, and
// the game goes on to the next scene.
TEST_F(PhotoTest, AnAlbumThatCannotBeWrittenIsOneWarningAndTheGameGoesOn) {
    const std::string readOnly = dir.File("read-only");
    std::filesystem::create_directory(readOnly);
    chmod(readOnly.c_str(), 0555);
    const std::string underAFile = dir.Write("a-file", "not a folder") + "/Pawlour";
    // Root writes through permission bits; the kernel's own folder refuses it too.
    const std::vector<std::string> albums = {geteuid() == 0 ? std::string("/sys") : readOnly, underAFile};
    for (const std::string& folder : albums) {
        SCOPED_TRACE(folder);
        log.Clear();
        PhotoAlbum album(folder);
        PhotoTakerScope use(album);
        GameObject* camera = FinishActivity(kActivities[1]);
        ASSERT_NE(camera, nullptr);
        Press(At(*camera));
        int warnings = 0;
        for (const std::string& line : log.Lines()) warnings += line.rfind("photo not saved: ", 0) == 0;
        EXPECT_EQ(warnings, 1);
        EXPECT_NE(rt.Find("photoflash"), nullptr);
        Press(At(*rt.Find("nextbtn")));
        rt.Frame(Runtime::kFrameTime);
        EXPECT_EQ(rt.SceneList().ActiveName(), "Selection");
    }
    chmod(readOnly.c_str(), 0755);
}

TEST(PhotoFileNameTest, NamedByActivityAndLocalTimeWithNothingButPlainCharacters) {
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(PhotoFileName("1bathing", 1798070400), "1bathing-2026-12-24-000000.png");
    EXPECT_EQ(PhotoFileName("../etc/x y", 0), "___etc_x_y-1970-01-01-000000.png");
    EXPECT_EQ(PhotoFileName("", 0), "photo-1970-01-01-000000.png");
}

// The environment the pictures folder is found from, put back as it was after each test.
class PhotoFolderTest : public ::testing::Test {
protected:
    PhotoFolderTest() {
        for (const char* name : kVariables)
            if (const char* v = std::getenv(name)) kept_[name] = v;
        setenv("HOME", dir.Path().c_str(), 1);
        unsetenv("XDG_PICTURES_DIR");
        unsetenv("XDG_CONFIG_HOME");
    }
    ~PhotoFolderTest() override {
        for (const char* name : kVariables)
            if (kept_.count(name)) setenv(name, kept_[name].c_str(), 1);
            else unsetenv(name);
    }
    void WriteUserDirs(const fs::path& config, const std::string& text) {
        fs::create_directories(config);
        std::ofstream(config / "user-dirs.dirs") << text;
    }
    static constexpr const char* kVariables[] = {"HOME", "XDG_PICTURES_DIR", "XDG_CONFIG_HOME"};
    std::map<std::string, std::string> kept_;
    TempDir dir;
};

TEST_F(PhotoFolderTest, ThePicturesFolderIsFoundAsXdgUserDirFindsIt) {
    const std::string home = dir.Path();
    const struct {
        const char* what;
        const char* userDirs;  ///< the file in ~/.config; nullptr: none
        const char* pictures;  ///< XDG_PICTURES_DIR; nullptr: unset
        std::string expected;
    } cases[] = {
        {"no file", nullptr, nullptr, home + "/Pictures/Pawlour"},
        {"the variable wins", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/tmp/pics", "/tmp/pics/Pawlour"},
        {"$HOME in the file", "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                              "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", nullptr, home + "/Bilder/Pawlour"},
        {"an absolute path, the last line counts", "XDG_PICTURES_DIR=\"/old\"\n  XDG_PICTURES_DIR=\"/media/kid/Fotos\"\n",
         nullptr, "/media/kid/Fotos/Pawlour"},
        {"an escaped quote", "XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"\n", nullptr, home + "/My \"Pics\"/Pawlour"},
        {"a relative path is not a folder", "XDG_PICTURES_DIR=\"Bilder\"\n", nullptr, home + "/Pictures/Pawlour"},
        {"an unclosed quote is not a folder", "XDG_PICTURES_DIR=\"$HOME/Bilder\n", nullptr, home + "/Pictures/Pawlour"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(fs::path(home) / ".config");
        if (c.userDirs) WriteUserDirs(fs::path(home) / ".config", c.userDirs);
        if (c.pictures) setenv("XDG_PICTURES_DIR", c.pictures, 1);
        else unsetenv("XDG_PICTURES_DIR");
        EXPECT_EQ(DefaultPhotoFolder(), c.expected);
    }
}

TEST_F(PhotoFolderTest, UserDirsIsReadFromXdgConfigHome) {
    const fs::path config = fs::path(dir.Path()) / "elsewhere";
    WriteUserDirs(config, "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    WriteUserDirs(fs::path(dir.Path()) / ".config", "XDG_PICTURES_DIR=\"$HOME/Wrong\"\n");
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    EXPECT_EQ(DefaultPhotoFolder(), dir.Path() + "/Bilder/Pawlour");
}

// Through the executable: --photos keeps the dress-up's photo; a headless run without it
// keeps none, and the run's log is the demo's own.
TEST(PhotoExeTest, HeadlessRunsKeepPhotosOnlyWithPhotos) {
    TempDir dir;
    std::string replay;
    for (const std::string& line : apptest::ExeRun::Lines(apptest::ReadWhole(std::string(PAWLOUR_DATA_DIR) +
                                                                            "/demo/4dressup.replay")))
        if (line.rfind("25.", 0) != 0) replay += line + "\n";  // the press of the next button
    const std::string camera = std::to_string(5.52f + kCameraRightOfNext.x) + " 1.51";
    replay += "24.000 down " + camera + "\n24.100 up " + camera + "\n25.000 down 5.52 1.51\n25.100 up 5.52 1.51\n";
    dir.Write("photo.replay", replay);
    const auto plain = apptest::RunPawlour(dir, "--headless --scene 4dressup --autoplay");
    const auto kept = apptest::RunPawlour(dir, "--headless --scene 4dressup --replay photo.replay --photos album");
    ASSERT_EQ(kept.code, 0) << kept.err;
    EXPECT_EQ(kept.out, plain.out);
    int photos = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.File("album")))
        photos += e.path().filename().string().rfind("4dressup-", 0) == 0;
    EXPECT_EQ(photos, 1);
    const char* pictures = std::getenv("XDG_PICTURES_DIR");
    const std::string keep = pictures ? pictures : "";
    setenv("XDG_PICTURES_DIR", dir.File("pictures").c_str(), 1);  // the run inherits it
    const auto none = apptest::RunPawlour(dir, "--headless --scene 4dressup --replay photo.replay");
    pictures ? setenv("XDG_PICTURES_DIR", keep.c_str(), 1) : unsetenv("XDG_PICTURES_DIR");
    EXPECT_EQ(none.code, 0);
    EXPECT_FALSE(std::filesystem::exists(dir.File("pictures")));
}

}  // namespace
}  // namespace pawlour
