// Drawing only what changed: a still screen draws nothing, anything that moves draws again,
// and a picture drawn from the kept still part is the picture drawn whole.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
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

// Stripes a pixel or two wide, so that a scaled or turned copy sampled from another start
// shows in its pixels.
Sprite StripedSprite(const apptest::TempDir& dir, const std::string& name, Vec2 size) {
    const int w = static_cast<int>(size.x * 100), h = static_cast<int>(size.y * 100);
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
                      std::to_string(h) + "\" viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) + "\">";
    for (int x = 0; x < w; x += 6)
        svg += "<rect x=\"" + std::to_string(x) + "\" y=\"0\" width=\"3\" height=\"" + std::to_string(h) +
               "\" fill=\"#" + (x % 4 ? "ffcc00" : "00aa44") + "\"/>";
    return {name, dir.Write(name + ".svg", svg + "</svg>"), size, {0.5f, 0.5f}, nullptr};
}

// A scene drawn twice each frame, once only where it changed (as the software renderer's
// window draws it) and once whole; after every step of changes the two are the same pixels.
TEST_F(RedrawTest, DrawingOnlyWhatChangedGivesTheWholeFramesPixels) {
    const Sprite backdrop = apptest::TopBottomSprite(dir, "backdrop", {17.8f, 10.f}, "#88ccee", "#336633");
    const Sprite stripes = StripedSprite(dir, "stripes", {3.f, 2.f});
    const Sprite panel = apptest::TwoColourSprite(dir, "panel", {5.f, 3.f}, "#ffffff", "#ffeeaa");
    GameObject* mover = nullptr;
    GameObject* fader = nullptr;
    GameObject* popup = nullptr;
    ParticleSystem* spray = nullptr;
    rt.SceneList().SetBuild({"first", "second"});
    rt.SceneList().SetBuilder([&](Runtime&, const std::string& name) -> std::optional<std::string> {
        WithSprite("backdrop", backdrop, {0.f, 0.f, 0.f}, -10);
        if (name == "second") {
            WithSprite("other", stripes, {-4.f, 2.f, 0.f}, 0).SetLocalScale({2.f, 2.f, 1.f});
            mover = &WithSprite("mover", red, {4.f, -2.f, 0.f}, 1);
            return std::nullopt;
        }
        // Above the mover: drawn again, whole, wherever the mover passes under them.
        WithSprite("scaled", stripes, {-3.f, 0.f, 0.f}, 3).SetLocalScale({1.3f, 1.3f, 1.f});
        WithSprite("turned", stripes, {3.f, 2.f, 0.f}, 3).SetLocalEulerAngles({0.f, 0.f, 20.f});
        mover = &WithSprite("mover", red, {-6.f, -3.f, 0.f}, 1);
        fader = &WithSprite("fader", blue, {5.f, -2.f, 0.f}, 2);
        popup = &WithSprite("popup", panel, {0.f, 0.f, 0.f}, 5);
        popup->SetActive(false);
        GameObject& bubbles = rt.Create("bubbles");
        bubbles.SetLocalPosition({0.f, -3.f, 0.f});
        spray = &bubbles.Add<ParticleSystem>();
        spray->rate = 20.f, spray->lifetime = 0.5f, spray->startSize = 0.3f, spray->endSize = 0.6f;
        spray->startColor = {1.f, 1.f, 1.f, 0.8f};
        spray->sortingOrder = 3;
        return std::nullopt;
    });
    rt.SceneList().Load(0);
    OffscreenCanvas whole;
    int frames = 0, partly = 0;
    // Plays `count` frames; false at the first whose two pictures differ.
    auto play = [&](int count) {
        for (int i = 0; i < count; ++i) {
            rt.Frame(Runtime::kFrameTime);
            whole.Draw(rt);
            if (!canvas.DrawIfChanged(rt)) continue;
            ++frames;
            const std::vector<SDL_Rect>& area = canvas.GetPainter().DrawnArea();
            if (area.empty() || area[0].w != 1280 || area[0].h != 720) ++partly;
            const SDL_Surface* a = canvas.Surface();
            const SDL_Surface* b = whole.Surface();
            const auto bytes = static_cast<size_t>(a->pitch) * static_cast<size_t>(a->h);
            if (std::memcmp(a->pixels, b->pixels, bytes) == 0) continue;
            ADD_FAILURE() << "frame " << rt.Time().frameCount << " differs";
            return false;
        }
        return true;
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        int frames;
    } steps[] = {
        {"the first frame", [] {}, 2},
        {"a sprite moving under a scaled one and a turned one", [&] { Tween::MoveTo(*mover, {.x = 5.f, .y = 2.5f, .time = 0.5f}); }, 35},
        {"a fade", [&] { Tween::Fade(fader->Need<SpriteDisplay>(), 0.3f, 0.3f); }, 25},
        {"a sprite put behind the backdrop and back", [&] { fader->Need<SpriteDisplay>().sortingOrder = -20; }, 2},
        {"", [&] { fader->Need<SpriteDisplay>().sortingOrder = 2; }, 2},
        {"a popup growing in and going", [&] {
             popup->SetLocalScale({0.2f, 0.2f, 1.f});
             popup->SetActive(true);
             Tween::ScaleTo(*popup, {.x = 1.f, .y = 1.f, .z = 1.f, .time = 0.3f});
         }, 25},
        {"", [&] { popup->SetActive(false); }, 2},
        {"bubbles rising", [&] { spray->Play(); }, 30},
        {"", [&] { spray->Stop(); }, 40},
        {"a scene switch", [&] { rt.SceneList().Load("second"); }, 3},
        {"a sprite moving in the new scene", [&] { Tween::MoveTo(*mover, {.x = -5.f, .y = 1.f, .time = 0.3f}); }, 25},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        if (!play(step.frames)) break;
    }
    EXPECT_GT(partly, frames / 2) << "most frames drew only a part of the output, of " << frames;
}

// The same demo drawn twice: as a window draws it and whole every frame; at every frame the
// two pictures are the same pixels. A window with a graphics card draws what changed over
// the kept still part; one on the software renderer draws only the part that changed.
enum class Redraw { OverStillPart, ChangedPart };

void ExpectSamePixelsAsWholeFrames(const std::string& scene, const std::string& replay, double seconds, Redraw redraw) {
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
    OffscreenCanvas windowLike, whole;
    windowLike.GetPainter().SetPartialRedraw(redraw == Redraw::ChangedPart);
    int frames = 0, differing = 0, partly = 0;
    while (!session->Finished()) {
        ASSERT_TRUE(session->RunFrame(error)) << error;
        if (windowLike.DrawIfChanged(session->Rt())) {
            const std::vector<SDL_Rect>& area = windowLike.GetPainter().DrawnArea();
            if (area.size() != 1 || area[0].w != 1280 || area[0].h != 720) ++partly;
        }
        whole.Draw(session->Rt());
        ++frames;
        const SDL_Surface* a = windowLike.Surface();
        const SDL_Surface* b = whole.Surface();
        if (std::memcmp(a->pixels, b->pixels, static_cast<size_t>(a->pitch) * static_cast<size_t>(a->h)) != 0)
            ++differing;
    }
    EXPECT_EQ(differing, 0) << "of " << frames << " frames";
    if (redraw == Redraw::OverStillPart)
        EXPECT_GT(windowLike.GetPainter().FramesOverStillPart(), frames / 2) << "most frames drew over the kept still part";
    else
        EXPECT_GT(partly, frames / 4) << "many frames drew only a part of the output, of " << frames;
}

TEST(RedrawPixelsTest, DrawingWhatChangedGivesTheWholeFramesPixelsThroughTheDemos) {
    // The main menu: the notice over the moving title, the option row, the gate's popup and
    // the switch to the choice of activities; the bath: a scene of moving tools and fades.
    for (Redraw redraw : {Redraw::OverStillPart, Redraw::ChangedPart}) {
        SCOPED_TRACE(redraw == Redraw::ChangedPart ? "only the changed part" : "over the kept still part");
        ExpectSamePixelsAsWholeFrames("MainMenu", "MainMenu.replay", 30.0, redraw);
        ExpectSamePixelsAsWholeFrames("1bathing", "1bathing.replay", 20.0, redraw);
    }
}

}  // namespace
}  // namespace pawlour
