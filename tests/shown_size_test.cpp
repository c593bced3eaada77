// A window draws a scaled sprite at the size it is shown: the frame that first shows a new
// scale draws another size of the picture resized, without waiting, and asks for the raster
// of that scale, which later frames copy pixel for pixel; scales within one step share a
// raster; screenshots keep drawing every sprite at its exact size.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "app/painter.h"
#include "app/screenshot.h"
#include "app/textures.h"
#include "app_fixture.h"
#include "platform/runtime.h"
#include "platform/scene_catalogue.h"
#include "platform/tween.h"

namespace pawlour {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A red square `side` pixels large (100 a world unit), drawn as `stripes` rectangles: many
// stripes make a raster slow to make.
std::string RedSquare(int side, int stripes) {
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << side << "\" height=\"" << side << "\">";
    for (int i = 0; i < stripes; ++i)
        svg << "<rect x=\"0\" y=\"" << side * i / stripes << "\" width=\"" << side << "\" height=\""
            << side / stripes + 1 << "\" fill=\"#ff0000\"/>";
    svg << "</svg>";
    return svg.str();
}

// One scene, "Room", of one sprite, "Ball": a square 8 world units large (576 pixels at
// the canvas's 72 pixels a unit), drawn by a live canvas as a window draws it.
class ShownSizeTest : public ::testing::Test {
protected:
    void SetUpRoom(int stripes) {
        Write("build.json", R"({"scenes": ["Room"]})");
        Write("art/ball.svg", RedSquare(800, stripes));
        Write("scenes/Room.json",
              R"({"objects": [{"name": "Ball", "components": [{"type": "SpriteDisplay", "sprite": "ball"}]}]})");
        std::string error;
        ASSERT_TRUE(SetUpScenes(rt, dir.Path(), error)) << error;
        live = std::make_unique<OffscreenCanvas>();
        live->GetPainter().LookAhead(dir.Path());
        rt.SceneList().Load("Room");
        rt.Frame(Runtime::kFrameTime);
        ASSERT_TRUE(PlayUntil([&] { return live->Draw(rt); }));
        ball = rt.Find("Ball");
        ASSERT_NE(ball, nullptr);
    }
    void Write(const std::string& name, const std::string& text) {
        fs::create_directories(fs::path(dir.File(name)).parent_path());
        std::ofstream(dir.File(name)) << text;
    }
    // Runs frames, each drawn only when it changed as a window draws, until `done` holds or
    // ten seconds of the clock pass.
    template <class Done>
    bool PlayUntil(Done done) {
        return apptest::PlayUntil(rt, [&] { live->DrawIfChanged(rt); }, done);
    }
    void ScaleBall(float s) {
        ball->SetLocalScale({s, s, 1.f});
        rt.Frame(Runtime::kFrameTime);
    }
    // How wide the ball is drawn along the picture's middle row, in pixels.
    static int Width(SDL_Surface* s) {
        int red = 0;
        // The stripes of a slow picture meet on fractions of pixels: red, a little blended.
        for (int x = 0; x < s->w; ++x) red += apptest::Near(apptest::RgbAt(s, x, s->h / 2), 0xff0000, 64);
        return red;
    }
    [[nodiscard]] long long Replaced() const { return live->GetPainter().Textures().StandInsReplaced(); }

    apptest::TempDir dir;
    Runtime rt;
    std::unique_ptr<OffscreenCanvas> live;
    GameObject* ball = nullptr;
};

constexpr float kSide = 576.f;  // the ball's pixels at scale 1

TEST_F(ShownSizeTest, AScaledSpriteIsDrawnAtOnceFromAStandInThenFromTheRasterOfItsShownScale) {
    SetUpRoom(1);
    // Between two steps of the shown scales: the raster of the step above is 1 % larger.
    const float scale = 0.7f;
    ScaleBall(scale);
    ASSERT_TRUE(live->DrawIfChanged(rt));
    EXPECT_FALSE(live->GetPainter().WaitedForArt());
    const int standIn = Width(live->Surface());
    EXPECT_NEAR(standIn, kSide * scale, 1.5) << "the raster of scale 1, resized";

    // Nothing moves from now on: the frame after the raster is made draws again by itself.
    ASSERT_TRUE(PlayUntil([&] { return Replaced() == 1; }));
    const int own = Width(live->Surface());
    EXPECT_GT(own, standIn);
    EXPECT_LE(own, kSide * scale * 1.023f + 1.f) << "no more than a step larger";
    EXPECT_EQ(live->GetPainter().Textures().Size(), 2u);
    // The frame after it draws the sprite once more, no longer a stand-in; then all is still.
    rt.Frame(Runtime::kFrameTime);
    live->DrawIfChanged(rt);
    EXPECT_EQ(Width(live->Surface()), own);
    rt.Frame(Runtime::kFrameTime);
    EXPECT_FALSE(live->DrawIfChanged(rt)) << "a still picture again";

    OffscreenCanvas screenshot;
    ASSERT_TRUE(screenshot.Draw(rt));
    EXPECT_NEAR(Width(screenshot.Surface()), kSide * scale, 1.5) << "a screenshot draws the exact size";
}

TEST_F(ShownSizeTest, ScalesWithinOneStepShareARaster) {
    struct Case {
        float from, to;
        bool shared;
    } cases[] = {
        {1.f, 0.99f, true},    // a squash of 1 %
        {0.81f, 0.82f, true},  // one step: 0.8229
        {1.f, 1.01f, false},   // just above 1 is the next step
        {0.5f, 0.52f, false},
        {1.5f, 1.6f, false},
    };
    SetUpRoom(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " then " << c.to);
        ScaleBall(c.from);
        const long long before = Replaced();
        ASSERT_TRUE(PlayUntil([&] { return c.from == 1.f || Replaced() > before; }));
        rt.Frame(Runtime::kFrameTime);
        live->Draw(rt);
        const int atFrom = Width(live->Surface());
        ScaleBall(c.to);
        ASSERT_TRUE(live->Draw(rt));
        // The raster of the first scale, drawn at its own size again or resized to the second.
        EXPECT_EQ(Width(live->Surface()) == atFrom, c.shared) << atFrom << " then " << Width(live->Surface());
        const long long asked = Replaced();
        if (!c.shared) {
            EXPECT_TRUE(PlayUntil([&] { return Replaced() > asked; })) << "the second scale's raster is made";
        }
    }
}

TEST_F(ShownSizeTest, AFrameNeverWaitsForTheRasterOfAScaleATweenPassesThrough) {
    SetUpRoom(3000);  // slow to rasterize at every size
    // Across 1.5, where screenshots change to a raster of twice the size.
    Tween::ScaleTo(*ball, {.x = 2.f, .y = 2.f, .time = 0.5f, .ease = Ease::linear});
    int drawn = 0, wider = 0, width = Width(live->Surface());
    for (int frame = 0; frame < 30; ++frame) {
        rt.Frame(Runtime::kFrameTime);
        drawn += live->DrawIfChanged(rt);
        const int now = Width(live->Surface());
        wider += now > width;
        width = now;
    }
    EXPECT_EQ(drawn, 30);
    EXPECT_EQ(wider, 30) << "every frame shows the ball grown";
}

}  // namespace
}  // namespace pawlour
