// What the painter draws: order, transforms, masks, scrolling textures, particles and text,
// and headless screenshots of a whole scene written by the game itself.
#include <SDL2/SDL.h>
#include "platform/build_tree.h"
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>

#include "app/game.h"
#include "app/painter.h"
#include "app/particles.h"
#include "app/png_writer.h"
#include "app/screenshot.h"
#include "app/textures.h"
#include "app_fixture.h"
#include "platform/components.h"
#include "platform/runtime.h"
#include "platform/scene_catalogue.h"

namespace pawlour {

// Moves its object to the right at one unit per second, so frames differ over time.
class AppDrift : public Component {
    PAWLOUR_COMPONENT(AppDrift)
public:
    void Update() override {
        Vec3 p = Object().LocalPosition();
        p.x += Object().Owner().Time().deltaTime;
        Object().SetLocalPosition(p);
    }
};
PAWLOUR_REGISTER(AppDrift, c) { (void)c; }

namespace {

using apptest::Near;
using apptest::RgbAt;

constexpr Uint32 kRed = 0xff0000, kBlue = 0x0000ff, kGreen = 0x00ff00;
constexpr Uint32 kBackdrop = Uint32(Painter::kBackground[0]) << 16 | Uint32(Painter::kBackground[1]) << 8 |
                             Painter::kBackground[2];

using SurfacePtr = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

// A decoded picture (the game writes RGB PNGs) in the pixel format RgbAt reads; null stays null.
SurfacePtr AsArgb(SDL_Surface* decoded) {
    SurfacePtr argb(decoded ? SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr, SDL_FreeSurface);
    if (decoded) SDL_FreeSurface(decoded);
    return argb;
}

class DrawTest : public ::testing::Test {
protected:
    GameObject& WithSprite(const std::string& name, const Sprite& sprite, int order = 0, GameObject* parent = nullptr) {
        GameObject& o = rt.Create(name, parent);
        auto& sd = o.Add<SpriteDisplay>();
        sd.sprite = &sprite;
        sd.sortingOrder = order;
        return o;
    }
    // Draws a 1280×720 frame.
    void Draw() { canvas.Draw(rt); }
    // The colour drawn at world point `p` of the last frame.
    Uint32 At(Vec2 p) {
        const Vec2 px = ScreenMap(CameraView::Of(rt), 1280.f, 720.f).ToPixel(p);
        return RgbAt(canvas.Surface(), static_cast<int>(px.x), static_cast<int>(px.y));
    }

    apptest::TempDir dir;
    Runtime rt;
    OffscreenCanvas canvas;
    Sprite red = apptest::SolidSprite(dir, "red", {2.f, 2.f}, "#ff0000");
    Sprite blue = apptest::SolidSprite(dir, "blue", {2.f, 2.f}, "#0000ff");
    Sprite green = apptest::SolidSprite(dir, "green", {4.f, 2.f}, "#00ff00");
    Sprite redBlue = apptest::TwoColourSprite(dir, "red-blue", {2.f, 2.f}, "#ff0000", "#0000ff");
};

TEST_F(DrawTest, HigherSortingOrderDrawsOnTopAndTiesGoToTheLaterObject) {
    struct Case {
        const char* what;
        int redOrder, blueOrder;
        bool blueIsChildOfRed;
        Uint32 expected;
    } cases[] = {
        {"blue higher", 0, 1, false, kBlue},
        {"red higher", 1, 0, false, kRed},
        {"tie: blue made later", 0, 0, false, kBlue},
        {"tie: child after its parent", 0, 0, true, kBlue},
        {"child with a lower order", 1, 0, true, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& r = WithSprite("r", red, c.redOrder);
        GameObject& b = WithSprite("b", blue, c.blueOrder, c.blueIsChildOfRed ? &r : nullptr);
        Draw();
        EXPECT_TRUE(Near(At({0.f, 0.f}), c.expected));
        rt.Remove(r);
        rt.Remove(b);
        rt.Frame(Runtime::kFrameTime);
    }
}

// A sprite red on its left half, blue on its right, 2×2 units: where do its halves land?
TEST_F(DrawTest, PositionRotationScaleMirrorAndPivotPlaceTheSprite) {
    struct Case {
        const char* what;
        Vec3 position{0.f}, rotation{0.f}, scale{1.f};
        bool flipX = false;
        Vec2 pivot{0.5f, 0.5f};
        float parentTurn = 0.f;  // degrees about z of a parent
        Vec2 cameraAt{0.f, 0.f};
        Vec2 probeA, probeB;     // world points
        Uint32 atA, atB;
    } cases[] = {
        {"as drawn", {}, {}, {1, 1, 1}, false, {0.5f, 0.5f}, 0, {}, {-0.5f, 0}, {0.5f, 0}, kRed, kBlue},
        {"moved", {3, 1, 0}, {}, {1, 1, 1}, false, {0.5f, 0.5f}, 0, {}, {2.5f, 1}, {3.5f, 1}, kRed, kBlue},
        {"flipX", {}, {}, {1, 1, 1}, true, {0.5f, 0.5f}, 0, {}, {-0.5f, 0}, {0.5f, 0}, kBlue, kRed},
        {"half turn about y", {}, {0, 180, 0}, {1, 1, 1}, false, {0.5f, 0.5f}, 0, {}, {-0.5f, 0}, {0.5f, 0}, kBlue, kRed},
        {"negative x scale", {}, {}, {-1, 1, 1}, false, {0.5f, 0.5f}, 0, {}, {-0.5f, 0}, {0.5f, 0}, kBlue, kRed},
        {"quarter turn: left goes down", {}, {0, 0, 90}, {1, 1, 1}, false, {0.5f, 0.5f}, 0, {}, {0, -0.5f}, {0, 0.5f}, kRed, kBlue},
        {"flipped, then turned", {}, {0, 0, 90}, {1, 1, 1}, true, {0.5f, 0.5f}, 0, {}, {0, -0.5f}, {0, 0.5f}, kBlue, kRed},
        {"turned by its parent", {}, {}, {1, 1, 1}, false, {0.5f, 0.5f}, 90, {}, {0, -0.5f}, {0, 0.5f}, kRed, kBlue},
        {"scaled up", {}, {}, {2, 2, 1}, false, {0.5f, 0.5f}, 0, {}, {-1.5f, 0}, {1.5f, 0}, kRed, kBlue},
        {"pivot bottom left", {}, {}, {1, 1, 1}, false, {0, 0}, 0, {}, {0.5f, 1}, {-0.5f, 1}, kRed, kBackdrop},
        {"camera moved right", {}, {}, {1, 1, 1}, false, {0.5f, 0.5f}, 0, {2, 0}, {-0.5f, 0}, {0.5f, 0}, kRed, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sprite sprite = redBlue;
        sprite.pivot = c.pivot;
        GameObject& cam = rt.Create("MainCamera");
        cam.Add<Camera>();
        cam.SetPosition({c.cameraAt.x, c.cameraAt.y, -10.f});
        GameObject& parent = rt.Create("parent");
        parent.SetLocalEulerAngles({0, 0, c.parentTurn});
        GameObject& o = WithSprite("o", sprite, 0, &parent);
        o.SetLocalPosition(c.position);
        o.SetLocalEulerAngles(c.rotation);
        o.SetLocalScale(c.scale);
        o.Get<SpriteDisplay>()->flipX = c.flipX;
        Draw();
        EXPECT_TRUE(Near(At(c.probeA), c.atA)) << std::hex << At(c.probeA);
        EXPECT_TRUE(Near(At(c.probeB), c.atB)) << std::hex << At(c.probeB);
        rt.Remove(parent);
        rt.Remove(cam);
        rt.Frame(Runtime::kFrameTime);
    }
}

TEST_F(DrawTest, ColourTintsAndAlphaBlendsWithoutGoingDarker) {
    GameObject& o = WithSprite("o", green);
    o.Get<SpriteDisplay>()->color = {1.f, 1.f, 1.f, 0.5f};
    Draw();
    const Uint32 half = At({0.f, 0.f});
    EXPECT_NEAR(static_cast<int>(half >> 8 & 255), (255 + Painter::kBackground[1]) / 2, 3);
    // Alpha is never clamped by the game; past the ends it draws as the end.
    o.Get<SpriteDisplay>()->color = {1.f, 1.f, 1.f, 1.7f};
    Draw();
    EXPECT_EQ(At({0.f, 0.f}), kGreen);
    o.Get<SpriteDisplay>()->color = {1.f, 1.f, 1.f, -0.3f};
    Draw();
    EXPECT_EQ(At({0.f, 0.f}), kBackdrop);
    o.Get<SpriteDisplay>()->color = {0.f, 1.f, 0.f, 1.f};
    o.Get<SpriteDisplay>()->sprite = &redBlue;
    Draw();
    EXPECT_TRUE(Near(At({-0.5f, 0.f}), 0x000000)) << "red tinted green is black";
}

// In a square window the picture's edges fall on half pixels; a backdrop as big as the
// picture must still cover every row and column of it, to the last.
TEST_F(DrawTest, APictureWideBackdropCoversThePictureToItsEdges) {
    const Sprite wall = apptest::SolidSprite(dir, "wall", {16.f / 9.f * 10.f, 10.f}, "#ff0000");
    WithSprite("wall", wall);
    OffscreenCanvas square(1000, 1000);
    square.Draw(rt);
    const PixelRect pic = ScreenMap(CameraView{}, 1000.f, 1000.f).Picture();  // y 218.75 to 781.25
    const int top = static_cast<int>(std::lround(pic.y)), bottom = static_cast<int>(std::lround(pic.y + pic.h)) - 1;
    for (int x : {0, 500, 999}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(RgbAt(square.Surface(), x, top - 1), 0x000000u) << "bar";
        EXPECT_EQ(RgbAt(square.Surface(), x, top), kRed);
        EXPECT_EQ(RgbAt(square.Surface(), x, bottom), kRed);
        EXPECT_EQ(RgbAt(square.Surface(), x, bottom + 1), 0x000000u) << "bar";
    }
}

// A frame drawn over a picture-wide red backdrop leaves red everywhere; a backdrop that no
// longer covers the whole picture, or lets it show through, must have the background beneath.
TEST_F(DrawTest, ABackdropThatDoesNotCoverThePictureHasTheBackgroundBeneath) {
    const Sprite wall = apptest::SolidSprite(dir, "wall", {16.f / 9.f * 10.f, 10.f}, "#ff0000");
    struct Case {
        const char* what;
        float x, alpha;
        Uint32 left;  // at the picture's left edge
    };
    const Case cases[] = {
        {"moved right", 2.f, 1.f, kBackdrop},
        {"half transparent", 0.f, 0.5f, 0},  // between red and the background
    };
    GameObject& o = WithSprite("wall", wall);
    auto& sd = *o.Get<SpriteDisplay>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        o.SetPosition({0.f, 0.f, 0.f});
        sd.color.a = 1.f;
        Draw();
        ASSERT_EQ(At({-8.8f, 0.f}), kRed);
        o.SetPosition({c.x, 0.f, 0.f});
        sd.color.a = c.alpha;
        Draw();
        const Uint32 left = At({-8.8f, 0.f});
        if (c.left) {
            EXPECT_EQ(left, c.left);
        } else {
            EXPECT_NE(left, kRed);
            EXPECT_TRUE(Near(left, 0x981a3d)) << std::hex << left;  // (255 + 49) / 2, 77 / 2, 121 / 2
        }
    }
}

// A 4×2 green sprite over the centre; a 2×2 mask over its left half.
TEST_F(DrawTest, MasksShowTheirSpritesOnlyInsideOrOnlyOutside) {
    using MI = SpriteDisplay::MaskInteraction;
    struct Case {
        const char* what;
        MI interaction;
        bool maskOn;
        float alpha;
        Uint32 left, right;
    } cases[] = {
        {"no interaction", MI::None, true, 1.f, kGreen, kGreen},
        {"inside", MI::VisibleInsideMask, true, 1.f, kGreen, kBackdrop},
        {"outside", MI::VisibleOutsideMask, true, 1.f, kBackdrop, kGreen},
        {"inside, mask switched off", MI::VisibleInsideMask, false, 1.f, kBackdrop, kBackdrop},
        {"outside, mask switched off", MI::VisibleOutsideMask, false, 1.f, kGreen, kGreen},
    };
    Sprite shape = apptest::SolidSprite(dir, "shape", {2.f, 2.f}, "#ffffff");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& o = WithSprite("o", green);
        o.Get<SpriteDisplay>()->maskInteraction = c.interaction;
        o.Get<SpriteDisplay>()->color.a = c.alpha;
        GameObject& m = rt.Create("mask");
        m.SetPosition({-1.f, 0.f, 0.f});
        m.Add<SpriteMask>().sprite = &shape;
        m.Get<SpriteMask>()->SetEnabled(c.maskOn);
        Draw();
        EXPECT_TRUE(Near(At({-1.f, 0.f}), c.left)) << std::hex << At({-1.f, 0.f});
        EXPECT_TRUE(Near(At({1.f, 0.f}), c.right)) << std::hex << At({1.f, 0.f});
        rt.Remove(o);
        rt.Remove(m);
        rt.Frame(Runtime::kFrameTime);
    }
    // Half transparent inside a mask: blended like any sprite, not darkened by the
    // offscreen step.
    GameObject& o = WithSprite("o", green);
    o.Get<SpriteDisplay>()->maskInteraction = MI::VisibleInsideMask;
    o.Get<SpriteDisplay>()->color.a = 0.5f;
    rt.Create("mask").Add<SpriteMask>().sprite = &shape;
    Draw();
    EXPECT_NEAR(static_cast<int>(At({0.f, 0.f}) >> 8 & 255), (255 + Painter::kBackground[1]) / 2, 4);
}

TEST_F(DrawTest, MaterialOffsetScrollsTheTextureAndWrapsAround) {
    Sprite leftRight = redBlue;
    struct Case {
        const char* what;
        Vec2 offset;
        Vec2 probeA, probeB;
        Uint32 atA, atB;
    } cases[] = {
        {"none", {0.f, 0.f}, {-0.5f, 0}, {0.5f, 0}, kRed, kBlue},
        {"half a width", {0.5f, 0.f}, {-0.5f, 0}, {0.5f, 0}, kBlue, kRed},
        {"one and a half widths", {1.5f, 0.f}, {-0.5f, 0}, {0.5f, 0}, kBlue, kRed},
        {"a quarter: the cut moves left", {0.25f, 0.f}, {-0.75f, 0}, {-0.25f, 0}, kRed, kBlue},
        {"negative quarter", {-0.25f, 0.f}, {0.25f, 0}, {0.75f, 0}, kRed, kBlue},
    };
    Material material;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& o = WithSprite("o", leftRight);
        o.Get<SpriteDisplay>()->material = &material;
        material.mainTexOffset = c.offset;
        Draw();
        EXPECT_TRUE(Near(At(c.probeA), c.atA)) << std::hex << At(c.probeA);
        EXPECT_TRUE(Near(At(c.probeB), c.atB)) << std::hex << At(c.probeB);
        rt.Remove(o);
        rt.Frame(Runtime::kFrameTime);
    }
    // Vertically: red above, blue below; a quarter of offset shows the texture's upper rows
    // lower down, and what leaves at the bottom comes back at the top.
    Sprite topBottom = apptest::TopBottomSprite(dir, "tb", {2.f, 2.f}, "#ff0000", "#0000ff");
    GameObject& o = WithSprite("o", topBottom);
    o.Get<SpriteDisplay>()->material = &material;
    material.mainTexOffset = {0.f, 0.f};
    Draw();
    ASSERT_TRUE(Near(At({0.f, -0.25f}), kBlue));
    material.mainTexOffset = {0.f, 0.25f};
    Draw();
    EXPECT_TRUE(Near(At({0.f, -0.25f}), kRed)) << std::hex << At({0.f, -0.25f});
    EXPECT_TRUE(Near(At({0.f, 0.75f}), kBlue)) << std::hex << At({0.f, 0.75f});
}

TEST_F(DrawTest, ParticlesTextAndRawImagesShow) {
    const Sprite white = apptest::SolidSprite(dir, "white", {17.8f, 10.f}, "#ffffff");
    WithSprite("bg", white);
    GameObject& spray = rt.Create("spray");
    spray.SetPosition({-5.f, 0.f, 0.f});
    auto& ps = spray.Add<ParticleSystem>();
    ps.rate = 30.f, ps.lifetime = 1.f, ps.speed = 1.f, ps.startSize = ps.endSize = 0.6f;
    ps.startColor = ps.endColor = {0.f, 1.f, 0.f, 1.f};
    ps.sortingOrder = 5;
    ps.Play();
    GameObject& label = rt.Create("label");
    auto& text = label.Add<SpriteTextMesh>();
    text.text = "888", text.size = 1.f, text.color = {0.f, 0.f, 0.f, 1.f}, text.sortingOrder = 5;
    GameObject& image = rt.Create("image");
    image.SetPosition({5.f, 0.f, 0.f});
    auto& raw = image.Add<UIRawImage>();
    raw.texture = &blue;
    raw.size = {1.f, 1.f};
    rt.Advance(0.5f);
    Draw();
    auto count = [&](Vec2 from, Vec2 to, auto match) {
        const ScreenMap map(CameraView::Of(rt), 1280.f, 720.f);
        const Vec2 a = map.ToPixel(from), b = map.ToPixel(to);
        int n = 0;
        for (int y = static_cast<int>(b.y); y < static_cast<int>(a.y); ++y)
            for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x) n += match(RgbAt(canvas.Surface(), x, y));
        return n;
    };
    EXPECT_GT(count({-6.f, -1.f}, {-4.f, 1.f}, [](Uint32 c) { return Near(c, kGreen, 40); }), 200) << "particles";
    EXPECT_GT(count({-1.5f, -1.f}, {1.5f, 1.f}, [](Uint32 c) { return Near(c, 0x000000, 60); }), 400) << "text";
    EXPECT_TRUE(Near(At({5.f, 0.f}), kBlue)) << "raw image";
}

// A text far larger than a texture (a store page's 900 KB name, ten thousand lines) is cut to
// what one holds before it is rendered, and its start is drawn; a short text is drawn whole.
TEST_F(DrawTest, TextsLargerThanATextureDrawTheirStart) {
    TextureCache& textures = canvas.GetPainter().Textures();
    const Picture* shortText = textures.Text("Kitty Cafe", 40);
    ASSERT_NE(shortText, nullptr) << "no font";
    std::string lines;
    for (int i = 0; i < 10000; ++i) lines += "Kitty Cafe\n";
    const struct {
        const char* name;
        std::string text;
    } cases[] = {{"a 900 KB name", std::string(900u << 10, 'W')}, {"ten thousand lines", lines}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Picture* drawn = textures.Text(c.text, 40);
        ASSERT_NE(drawn, nullptr);
        EXPECT_LE(drawn->width, kMaxTextureSide);
        EXPECT_LE(drawn->height, kMaxTextureSide);
        EXPECT_GE(drawn->width, shortText->width);
        EXPECT_GE(drawn->height, shortText->height);
    }
}

// ---- Particles ------------------------------------------------------------------------------

TEST(ParticlesTest, CountFollowsRateLifetimeBurstAndStop) {
    struct Case {
        const char* what;
        float rate;
        int burst;
        bool looping;
        float duration;
        double stopAfter;  // negative: never stopped
        double lookAfter;
        size_t expected;
    } cases[] = {
        {"rate 10 after 0.55 s", 10.f, 0, true, 1.f, -1, 0.55, 6},
        {"rate 10 after 3 s: one lifetime's worth", 10.f, 0, true, 1.f, -1, 3.0, 10},
        {"stopped, then past the last life", 10.f, 0, true, 1.f, 0.5, 2.0, 0},
        {"stopped: the living fade out", 10.f, 0, true, 1.f, 0.5, 1.2, 3},
        {"burst alone", 0.f, 5, true, 1.f, -1, 0.1, 5},
        {"burst over", 0.f, 5, true, 1.f, -1, 1.1, 0},
        {"one cycle of 0.25 s", 10.f, 0, false, 0.25f, -1, 0.9, 3},
        {"a rate no frame can draw", 1e9f, 0, true, 1.f, -1, 0.5, size_t(kMaxParticlesPerSystem)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Runtime rt;
        auto& ps = rt.Create("emitter").Add<ParticleSystem>();
        ps.rate = c.rate, ps.burst = c.burst, ps.looping = c.looping, ps.duration = c.duration, ps.lifetime = 1.f;
        std::vector<Particle> out;
        LiveParticles(ps, 0.0, out);
        EXPECT_TRUE(out.empty()) << "not played yet";
        rt.Advance(1.f);
        ps.Play();
        const double start = rt.Time().time;
        if (c.stopAfter >= 0) {
            rt.Advance(static_cast<float>(c.stopAfter));
            ps.Stop();
        }
        LiveParticles(ps, start + c.lookAfter, out);
        EXPECT_EQ(out.size(), c.expected);
    }
}

TEST(ParticlesTest, ParticlesFallAndRepeatExactly) {
    Runtime rt;
    GameObject& o = rt.Create("drops");
    o.SetPosition({1.f, 2.f, 0.f});
    auto& ps = o.Add<ParticleSystem>();
    ps.burst = 3, ps.rate = 0.f, ps.speed = 0.f, ps.gravity = 2.f, ps.lifetime = 2.f;
    ps.startSize = 0.2f, ps.endSize = 0.6f;
    ps.Play();
    std::vector<Particle> a, b;
    LiveParticles(ps, ps.PlayedAt() + 1.0, a);
    LiveParticles(ps, ps.PlayedAt() + 1.0, b);
    ASSERT_EQ(a.size(), 3u);
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_NEAR(a[i].position.y, 2.f - 1.f, 1e-5f);  // ½·g·t² below the emitter
        EXPECT_NEAR(a[i].size, 0.4f, 1e-6f);             // halfway through its life
    }
}

// ---- Headless screenshots of a scene -----------------------------------------------------------

// A small scene for the screenshot that cannot be written: the bath's backdrop and pet, a duck that drifts
// to the right, and a shower of drops.
constexpr const char* kShotScene = "AppShotScene";

std::optional<std::string> BuildShotScene(Runtime& rt) {
    auto sprite = [&](const char* name, const char* art, Vec2 at, int order) -> GameObject& {
        GameObject& o = rt.Create(name);
        o.SetPosition({at.x, at.y, 0.f});
        auto& sd = o.Add<SpriteDisplay>();
        sd.sprite = apptest::GameArt().FindSprite(art);
        sd.sortingOrder = order;
        return o;
    };
    sprite("Background", "bath-bg", {0.f, 0.f}, 0);
    sprite("Pet", "pet-body", {0.f, 0.f}, 3);
    sprite("Duck", "toy-duck", {-6.f, -3.f}, 5).Add<AppDrift>();
    GameObject& shower = rt.Create("Shower");
    shower.SetPosition({-3.f, 4.f, 0.f});
    auto& ps = shower.Add<ParticleSystem>();
    ps.sprite = apptest::GameArt().FindSprite("drop-particle");
    ps.rate = 40.f, ps.direction = -90.f, ps.speed = 3.f, ps.lifetime = 1.2f, ps.sortingOrder = 8;
    ps.playOnAwake = true;
    return std::nullopt;
}

// The bath itself, played by its demo: the first second and the end of the demo.
TEST(HeadlessShotTest, ScreenshotsOfTheBathShowItAndChangeOverTheDemo) {
    apptest::TempDir dir;
    Options options;
    options.headless = true;
    options.dataDir = PAWLOUR_DATA_DIR;
    options.scene = "1bathing";
    options.autoplay = true;
    options.settingsFile = dir.File("settings.db");
    // The demo presses the next button at 75 s, and the choice of activities replaces the
    // bath: the last picture is taken just before.
    options.seconds = 74.9;
    options.screenshots = {{dir.File("end.png"), 74.9}, {dir.File("start.png"), 1.0}};
    std::ostringstream log;
    std::string error;
    auto session = GameSession::Start(options, log, error);
    ASSERT_TRUE(session) << error;
    while (!session->Finished()) ASSERT_TRUE(session->RunFrame(error)) << error;
    ASSERT_TRUE(session->Finish(error)) << error;  // the last files are written beside the game

    const SurfacePtr start = AsArgb(IMG_Load(dir.File("start.png").c_str()));
    const SurfacePtr end = AsArgb(IMG_Load(dir.File("end.png").c_str()));
    ASSERT_TRUE(start && end) << IMG_GetError();
    EXPECT_EQ(start->w, 1280);
    EXPECT_EQ(start->h, 720);
    EXPECT_GT(apptest::DistinctColours(start.get()), 300u);
    int changed = 0;
    for (int y = 0; y < 720; y += 2)
        for (int x = 0; x < 1280; x += 2) changed += RgbAt(start.get(), x, y) != RgbAt(end.get(), x, y);
    EXPECT_GT(changed, 1000) << "the tools moved, the tub filled and drained, the next button came";

    // The pet's region differs from what is behind it.
    OffscreenCanvas canvas;
    session->Rt().Find("Pet")->Get<SpriteDisplay>()->SetEnabled(false);
    canvas.Draw(session->Rt());
    const ScreenMap map(CameraView{}, 1280.f, 720.f);
    const Vec2 a = map.ToPixel({-1.f, 1.f}), b = map.ToPixel({1.f, -1.f});
    int differs = 0, total = 0;
    for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
        for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x, ++total)
            differs += !Near(RgbAt(end.get(), x, y), RgbAt(canvas.Surface(), x, y), 8);
    EXPECT_GT(differs, total / 2);
}

// Decoded by SDL_image, the written PNG has every pixel's colour; noise does not compress,
// so its stream runs over many output blocks; odd sizes catch a row of the wrong length.
TEST(PngWriterTest, EveryPixelComesBackAndOtherFormatsAreRefused) {
    struct Case {
        int w, h;
    };
    for (const Case c : {Case{1, 1}, Case{3, 7}, Case{641, 301}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(s, nullptr);
        Uint32 noise = 12345;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                noise = noise * 1664525u + 1013904223u;
                static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = noise | 0xff000000u;
            }
        const std::string png = EncodePng(CopyPixels(*s));
        SDL_RWops* rw = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
        const SurfacePtr read = AsArgb(rw ? IMG_LoadPNG_RW(rw) : nullptr);
        if (rw) SDL_RWclose(rw);
        ASSERT_NE(read, nullptr) << IMG_GetError();
        ASSERT_EQ(read->w, c.w);
        ASSERT_EQ(read->h, c.h);
        int differing = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) differing += RgbAt(read.get(), x, y) != RgbAt(s, x, y);
        EXPECT_EQ(differing, 0);
        SDL_FreeSurface(s);
    }
    SDL_Surface* rgba = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    EXPECT_EQ(EncodePng(CopyPixels(*rgba)), "");
    SDL_FreeSurface(rgba);
}

// The small scene played for a second with one screenshot to `file` at 0.5 s, until a frame
// fails or the run ends (and, with `finish`, its last files are written): whether it went
// well, its error, and the time it stopped at.
struct ShotRun {
    bool ok = true;
    std::string error;
    double stoppedAt = 0.0;
};
ShotRun PlayShotScene(const apptest::TempDir& dir, const std::string& file, bool finish) {
    RegisterCodeScene(kShotScene, BuildShotScene);
    dir.Write("build.json", std::string("{\"scenes\": [\"") + kShotScene + "\"]}");
    Options options;
    options.headless = true;
    options.dataDir = dir.Path();
    options.settingsFile = dir.File("settings.db");
    options.seconds = 1.0;
    options.screenshots = {{file, 0.5}};
    std::ostringstream log;
    ShotRun run;
    auto session = GameSession::Start(options, log, run.error);
    if (!session) return {false, "cannot start: " + run.error, 0.0};
    while (run.ok && !session->Finished()) run.ok = session->RunFrame(run.error);
    if (run.ok && finish) run.ok = session->Finish(run.error);
    run.stoppedAt = session->Rt().Time().realtime;
    return run;
}

TEST(HeadlessShotTest, AScreenshotThatCannotBeWrittenStopsTheGameWithItsReason) {
    apptest::TempDir dir;
    const ShotRun run = PlayShotScene(dir, dir.File("missing/shot.png"), false);
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.error.rfind(dir.File("missing/shot.png") + ": cannot be written (", 0), 0u) << run.error;
    EXPECT_NEAR(run.stoppedAt, 0.5, 1.0 / 60);
}

// A file that opens but cannot take the bytes (a full disk) fails on the worker: the run
// still ends with the reason, at a later frame or at its end, never as a success.
TEST(HeadlessShotTest, AScreenshotThatFailsBesideTheGameStillStopsTheRunWithItsReason) {
    apptest::TempDir dir;
    const ShotRun run = PlayShotScene(dir, "/dev/full", true);
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.error.rfind("/dev/full: cannot be written (", 0), 0u) << run.error;
}

}  // namespace
}  // namespace pawlour
