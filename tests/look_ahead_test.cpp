// The live picture at scene switches: the art of the scene that may follow is made while a
// scene runs, a frame whose art is not made yet keeps the picture before (and then shows
// the same pixels a screenshot does), art that code shows over any scene is made ahead too,
// and art that is no longer expected goes.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "app/painter.h"
#include "app/raster_file.h"
#include "app/screenshot.h"
#include "app/textures.h"
#include "platform/assets.h"
#include "app_fixture.h"
#include "platform/runtime.h"
#include "platform/scene_catalogue.h"

namespace pawlour {
namespace {

namespace fs = std::filesystem;
using apptest::RgbAt;
using namespace std::chrono_literals;

constexpr Uint32 kRed = 0xff0000, kGreen = 0x00ff00, kBlue = 0x0000ff;

// A picture that code shows over any scene (as the parental gate does).
[[maybe_unused]] const bool kFlagNamed = ShownByCode({{"flag"}});

// An SVG of `w`×`h` pixels (100 a world unit) in one colour, drawn as `stripes` rectangles.
std::string StripedSvg(int w, int h, const std::string& colour, int stripes = 1) {
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h << "\">";
    for (int i = 0; i < stripes; ++i)
        svg << "<rect x=\"0\" y=\"" << h * i / stripes << "\" width=\"" << w << "\" height=\"" << h / stripes + 1
            << "\" fill=\"" << colour << "\"/>";
    svg << "</svg>";
    return svg.str();
}

// A scene of one backdrop sprite.
std::string BackdropScene(const std::string& sprite) {
    return R"({"objects": [{"name": "Backdrop", "components": [{"type": "SpriteDisplay", "sprite": ")" + sprite +
           R"("}]}]})";
}

// Three scenes: the hall may lead to the garden; the attic follows nothing. The attic's art
// is so large (32 × 32 world units, 2304 pixels a side) that no frame can wait for it.
class LookAheadTest : public ::testing::Test {
protected:
    LookAheadTest() {
        Write("build.json", R"({"scenes": ["Hall", "Garden", "Attic"], "next": {"Hall": ["Garden"]}})");
        Write("art/hall.svg", StripedSvg(1778, 1000, "#ff0000"));
        Write("art/garden.svg", StripedSvg(1778, 1000, "#00ff00"));
        Write("art/attic.svg", StripedSvg(3200, 3200, "#0000ff", 400));
        Write("art/flag.svg", StripedSvg(1778, 1000, "#ffff00"));
        for (const char* scene : {"Hall", "Garden", "Attic"}) {
            std::string art = scene;
            art[0] = static_cast<char>(std::tolower(art[0]));
            Write(std::string("scenes/") + scene + ".json", BackdropScene(art));
        }
        TextureCache::SetRasterDir(cache);  // for the canvas made now
        std::string error;
        EXPECT_TRUE(SetUpScenes(rt, dir.Path(), error)) << error;
        live = std::make_unique<OffscreenCanvas>();
        live->GetPainter().LookAhead(dir.Path());
    }
    ~LookAheadTest() override { TextureCache::SetRasterDir({}); }

    void Write(const std::string& name, const std::string& text) {
        fs::create_directories(fs::path(dir.File(name)).parent_path());
        std::ofstream(dir.File(name)) << text;
    }
    // Whether the disk cache holds `art` rasterized for the whole 1280×720 picture.
    bool Rasterized(const std::string& art) {
        std::ifstream in(dir.File("art/" + art + ".svg"), std::ios::binary);
        const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SDL_Surface* s = LoadRaster(cache, file, 1280, 720).surface;
        if (s) SDL_FreeSurface(s);
        return s != nullptr;
    }
    // Runs and draws frames until `done` holds or ten seconds of the clock pass.
    template <class Done>
    bool PlayUntil(Done done) {
        return apptest::PlayUntil(rt, [&] { live->Draw(rt); }, done);
    }
    // The hall shown, and what may come after it made ahead and uploaded (the hall's, the
    // garden's and the flag: frames upload what the workers have finished).
    void ShowHallWithArtAhead() {
        Switch("Hall");
        bool shown = false;
        ASSERT_TRUE(PlayUntil([&] { return (shown = shown || live->Draw(rt)) && Rasterized("garden") && Rasterized("flag"); }));
        ASSERT_TRUE(PlayUntil([&] { return live->GetPainter().Textures().Size() == 3u; }));
    }
    void Switch(const char* scene) {
        rt.SceneList().Load(scene);
        rt.Frame(Runtime::kFrameTime);
    }

    apptest::TempDir dir;
    fs::path cache = fs::path(dir.Path()) / "cache";
    Runtime rt;
    std::unique_ptr<OffscreenCanvas> live;  ///< the window's picture, drawn as it draws
};

TEST_F(LookAheadTest, TheArtOfTheSceneThatMayFollowIsMadeWhileTheSceneRuns) {
    Switch("Hall");
    bool shown = false;
    ASSERT_TRUE(PlayUntil([&] { return (shown = shown || live->Draw(rt)) && Rasterized("garden"); }));
    EXPECT_EQ(RgbAt(live->Surface(), 640, 360), kRed);
    EXPECT_FALSE(Rasterized("attic"));  // no scene here leads to it
    EXPECT_TRUE(PlayUntil([&] { return Rasterized("flag"); }));
    Switch("Garden");
    EXPECT_TRUE(live->Draw(rt));
    EXPECT_EQ(RgbAt(live->Surface(), 640, 360), kGreen);
}

// The hall may lead to the garden, but the attic comes: the garden's art, made and
// uploaded ahead, goes at the switch.
TEST_F(LookAheadTest, AFrameWhoseArtIsNotMadeKeepsThePictureBeforeThenShowsWhatAScreenshotShows) {
    ShowHallWithArtAhead();
    Switch("Attic");
    EXPECT_FALSE(live->Draw(rt));
    EXPECT_EQ(RgbAt(live->Surface(), 640, 360), kRed);
    ASSERT_TRUE(PlayUntil([&] { return live->Draw(rt); }));
    EXPECT_EQ(RgbAt(live->Surface(), 640, 360), kBlue);
    EXPECT_EQ(live->GetPainter().Textures().Size(), 3u);  // the hall's, the attic's, the flag (always expected)
    OffscreenCanvas screenshot;  // waits for every picture
    ASSERT_TRUE(screenshot.Draw(rt));
    SDL_Surface* a = live->Surface();
    SDL_Surface* b = screenshot.Surface();
    ASSERT_EQ(a->pitch, b->pitch);
    EXPECT_EQ(std::memcmp(a->pixels, b->pixels, static_cast<size_t>(a->pitch) * a->h), 0);
}

TEST_F(LookAheadTest, ArtNoLongerExpectedGoesOnceItHasNotBeenDrawnForAWhile) {
    ShowHallWithArtAhead();
    Switch("Garden");
    ASSERT_TRUE(live->Draw(rt));
    EXPECT_EQ(live->GetPainter().Textures().Size(), 3u);
    // The garden leads nowhere: the hall's backdrop goes after some seconds unseen.
    for (int frame = 0; frame < 400; ++frame) {
        rt.Frame(Runtime::kFrameTime);
        live->Draw(rt);
    }
    EXPECT_EQ(live->GetPainter().Textures().Size(), 2u);
}

}  // namespace
}  // namespace pawlour
