// Drawing only what changed: a still screen draws nothing, anything that moves draws again,
// and a picture drawn from the kept still part is the picture drawn whole.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>

#include "app/game.h"
#include "app/painter.h"
#include "app/screenshot.h"
#include "app_fixture.h"
#include "platform/build_tree.h"
#include "platform/components.h"
#include "platform/runtime.h"
#include "platform/tween.h"

namespace pawlour {
namespace {

class RedrawTest : public ::testing::Test {
protected:
    GameObject& WithSprite(const std::string& name, const Sprite& sprite, Vec3 at, int order) {
        GameObject& o = rt.Create(name);
        o.SetLocalPosition(at);
        auto& sd = o.Add<SpriteDisplay>();
        sd.sprite = &sprite;
        sd.sortingOrder = order;
        return o;
    }
    // Runs `frames` frames, each drawn as a window draws it; returns how many were drawn.
    int Run(int frames) {
        int drawn = 0;
        for (int i = 0; i < frames; ++i) {
            rt.Frame(Runtime::kFrameTime);
            if (canvas.DrawIfChanged(rt)) ++drawn;
        }
        return drawn;
    }

    apptest::TempDir dir;
    Runtime rt;
    OffscreenCanvas canvas;
    Sprite red = apptest::SolidSprite(dir, "red", {2.f, 2.f}, "#ff0000");
    Sprite blue = apptest::SolidSprite(dir, "blue", {2.f, 2.f}, "#0000ff");
};

TEST_F(RedrawTest, AStillSceneDrawsOnceAndAnythingThatChangesDrawsEveryFrameAgain) {
    GameObject& back = WithSprite("back", red, {0.f, 0.f, 0.f}, 0);
    GameObject& front = WithSprite("front", blue, {3.f, 0.f, 0.f}, 1);
    EXPECT_EQ(Run(60), 1) << "a second of a still scene: the first frame only";

    struct Case {
        const char* what;
        std::function<void()> change;
        int frames, drawn;
    } cases[] = {
        {"a tween moving the front sprite", [&] { Tween::MoveTo(front, {.x = -3.f, .time = 0.5f}); }, 30, 30},
        {"a fade of the back sprite", [&] { Tween::Fade(back.Need<SpriteDisplay>(), 0.2f, 0.5f); }, 30, 30},
        {"a new sorting order, once", [&] { front.Need<SpriteDisplay>().sortingOrder = -1; }, 30, 1},
        {"a sprite hidden, once", [&] { front.SetActive(false); }, 30, 1},
        {"a sprite shown again, once", [&] { front.SetActive(true); }, 30, 1},
        {"nothing", [] {}, 60, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Run(40);  // whatever the case before started has ended
        c.change();
        EXPECT_EQ(Run(c.frames), c.drawn);
    }
}

// The same demo drawn twice: as a window draws it (only what changed, over the kept still
// part) and whole every frame; at every frame the two pictures are the same pixels.
void ExpectSamePixelsAsWholeFrames(const std::string& scene, const std::string& replay, double seconds) {
    SCOPED_TRACE(scene);
    apptest::TempDir dir;
    Options options;
    options.headless = true;
    options.dataDir = PAWLOUR_DATA_DIR;
    options.scene = scene;
    options.replayFile = std::string(PAWLOUR_DATA_DIR) + "/demo/" + replay;
    options.settingsFile = dir.File("settings.db");
    options.seconds = seconds;
    std::ostringstream log;
    std::string error;
    auto session = GameSession::Start(options, log, error);
    ASSERT_TRUE(session) << error;
    OffscreenCanvas partial, whole;
    int frames = 0, differing = 0;
    while (!session->Finished()) {
        ASSERT_TRUE(session->RunFrame(error)) << error;
        partial.DrawIfChanged(session->Rt());
        whole.Draw(session->Rt());
        ++frames;
        const SDL_Surface* a = partial.Surface();
        const SDL_Surface* b = whole.Surface();
        if (std::memcmp(a->pixels, b->pixels, static_cast<size_t>(a->pitch) * static_cast<size_t>(a->h)) != 0)
            ++differing;
    }
    EXPECT_EQ(differing, 0) << "of " << frames << " frames";
    EXPECT_GT(partial.GetPainter().FramesOverStillPart(), frames / 2) << "most frames drew over the kept still part";
}

TEST(RedrawPixelsTest, DrawingOverTheKeptStillPartGivesTheWholeFramesPixels) {
    // The main menu: the notice over the moving title, the option row, the gate's popup and
    // the switch to the choice of activities; the bath: a scene of moving tools and fades.
    ExpectSamePixelsAsWholeFrames("MainMenu", "MainMenu.replay", 30.0);
    ExpectSamePixelsAsWholeFrames("1bathing", "1bathing.replay", 20.0);
}

}  // namespace
}  // namespace pawlour
