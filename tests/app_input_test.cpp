// The pointer through the letterbox: window events become the game's pointer and key
// events, and a click on what is drawn presses that object at any window size.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "app/painter.h"
#include "app/screenshot.h"
#include "app/window.h"
#include "app_fixture.h"
#include "platform/components.h"
#include "platform/input.h"
#include "platform/runtime.h"

namespace pawlour {

// Counts the presses its object receives.
class AppPressCounter : public Component {
    PAWLOUR_COMPONENT(AppPressCounter)
public:
    // Never set back to zero, so a test must compare the count before and after a click, not read
    // it alone.
    int presses = 0;
    void OnPointerDown() override { ++presses; }
};
// There is nothing to set up here; the cast to void keeps the unused name from raising a compiler
// warning.
PAWLOUR_REGISTER(AppPressCounter, c) { (void)c; }

namespace {

using Kind = InputEvent::Kind;

// Mouse positions are whole window pixels, with y growing downwards. The default device number
// stands for a real mouse, while SDL marks the mouse events it makes from touches with
// SDL_TOUCH_MOUSEID.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.x = x, e.button.y = y, e.button.button = button, e.button.which = which;
    return e;
}
SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x, e.motion.y = y, e.motion.which = which;
    return e;
}
// Unlike the mouse, a finger is placed by fractions of the window from 0 to 1, so (0.5, 0.5) is
// the middle at whatever size. The id tells one finger from another while both are down.
SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID id) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.x = x, e.tfinger.y = y, e.tfinger.fingerId = id;
    return e;
}
// While a key is held, SDL sends more key-down events with repeat above zero; the default of 0 is
// the first press.
SDL_Event Key(Uint32 type, SDL_Keycode key, SDL_Scancode code = SDL_SCANCODE_UNKNOWN, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key, e.key.keysym.scancode = code, e.key.repeat = repeat;
    return e;
}

SDL_Event FocusLost() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    return e;
}

// Each case feeds its events in order and compares the kinds that come out, so an event that must
// be ignored shows as a missing entry. In the focus case four events give two: the press gives
// Down, the lost focus gives Up, and the real button release and the second loss then find no
// press left to end.
TEST(PointerTranslatorTest, OnePointerFromMouseOrFingerAndTheBackKey) {
    struct Case {
        const char* what;
        Vec2 window;
        std::vector<SDL_Event> events;
        std::vector<Kind> expected;
    } cases[] = {
        {"press, drag, release", {1280, 720},
         {MouseButton(SDL_MOUSEBUTTONDOWN, 640, 360), MouseMotion(700, 360), MouseButton(SDL_MOUSEBUTTONUP, 700, 360)},
         {Kind::Down, Kind::Move, Kind::Up}},
        {"moves without a press stay out", {1280, 720}, {MouseMotion(700, 360)}, {}},
        {"the mouse events SDL makes from touches are dropped", {1280, 720},
         {MouseButton(SDL_MOUSEBUTTONDOWN, 640, 360, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
          MouseButton(SDL_MOUSEBUTTONUP, 640, 360, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)},
         {}},
        {"right button", {1280, 720},
         {MouseButton(SDL_MOUSEBUTTONDOWN, 640, 360, SDL_BUTTON_RIGHT), MouseButton(SDL_MOUSEBUTTONUP, 640, 360, SDL_BUTTON_RIGHT)},
         {}},
        {"a finger", {1280, 720},
         {Finger(SDL_FINGERDOWN, 0.5f, 0.5f, 1), Finger(SDL_FINGERMOTION, 0.6f, 0.5f, 1), Finger(SDL_FINGERUP, 0.6f, 0.5f, 1)},
         {Kind::Down, Kind::Move, Kind::Up}},
        {"a second finger is not a second pointer", {1280, 720},
         {Finger(SDL_FINGERDOWN, 0.5f, 0.5f, 1), Finger(SDL_FINGERDOWN, 0.2f, 0.5f, 2), Finger(SDL_FINGERMOTION, 0.3f, 0.5f, 2),
          Finger(SDL_FINGERUP, 0.3f, 0.5f, 2), Finger(SDL_FINGERUP, 0.5f, 0.5f, 1)},
         {Kind::Down, Kind::Up}},
        {"escape and the Android back button act when let go; a held key's repeats do nothing", {1280, 720},
         {Key(SDL_KEYDOWN, SDLK_ESCAPE), Key(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 1), Key(SDL_KEYUP, SDLK_ESCAPE),
          Key(SDL_KEYDOWN, SDLK_AC_BACK, SDL_SCANCODE_AC_BACK), Key(SDL_KEYUP, SDLK_AC_BACK, SDL_SCANCODE_AC_BACK),
          Key(SDL_KEYDOWN, SDLK_a), Key(SDL_KEYUP, SDLK_a)},
         {Kind::Back, Kind::Back}},
        {"the back key held down does nothing yet", {1280, 720}, {Key(SDL_KEYDOWN, SDLK_ESCAPE), Key(SDL_KEYDOWN, SDLK_AC_BACK)}, {}},
        {"losing the focus during a press releases it", {1280, 720},
         {MouseButton(SDL_MOUSEBUTTONDOWN, 640, 360), FocusLost(), MouseButton(SDL_MOUSEBUTTONUP, 640, 360), FocusLost()},
         {Kind::Down, Kind::Up}},
        {"a press on the black bars is nothing", {1000, 1000},
         {MouseButton(SDL_MOUSEBUTTONDOWN, 500, 10), MouseButton(SDL_MOUSEBUTTONUP, 500, 10)},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The translator remembers a press between calls, so every case needs a fresh one; a press
        // left open by one case would change what the next case's moves and releases give.
        PointerTranslator t;
        std::vector<Kind> got;
        for (const SDL_Event& e : c.events)
            if (auto ev = t.Translate(e, c.window, CameraView{})) got.push_back(ev->kind);
        EXPECT_EQ(got, c.expected);
    }
}

// The bars are (1000 - 562.5) / 2 = 218.75 px high, so y = 5 and y = 995 both lie on them. Once a
// press has begun in the picture, such positions are held to its edge at 5 or -5 instead of being
// dropped. At the release x = 990 is still inside the picture, 490 / 56.25 = 8.71 units from the
// centre, so x passes unchanged while y is held.
TEST(PointerTranslatorTest, ADragOntoTheBarsStopsAtThePictureEdge) {
    PointerTranslator t;
    const Vec2 window{1000, 1000};  // picture 1000×562.5, bars above and below
    auto down = t.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 500, 500), window, CameraView{});
    ASSERT_TRUE(down);
    EXPECT_NEAR(down->world.x, 0.f, 0.02f);
    EXPECT_NEAR(down->world.y, 0.f, 0.02f);
    auto move = t.Translate(MouseMotion(500, 5), window, CameraView{});
    ASSERT_TRUE(move);
    EXPECT_NEAR(move->world.y, 5.f, 1e-4f);
    auto up = t.Translate(MouseButton(SDL_MOUSEBUTTONUP, 990, 995), window, CameraView{});
    ASSERT_TRUE(up);
    EXPECT_NEAR(up->world.x, (990.f - 500.f) / 56.25f, 1e-3f);  // 56.25 px per unit: 562.5 px for 10
    EXPECT_NEAR(up->world.y, -5.f, 1e-4f);
}

// The sponge is drawn green on a white backdrop; find its pixels in a frame drawn at each
// window size, click the middle one, and the sponge must get the press.
TEST(LetterboxClickTest, AClickOnAToolsPixelsPressesItAtAnyWindowSize) {
    apptest::TempDir dir;
    // The displays keep pointers to these sprites, so both are declared before the runtime and
    // outlive it.
    const Sprite white = apptest::SolidSprite(dir, "white", {17.78f, 10.f}, "#ffffff");
    const Sprite green = apptest::SolidSprite(dir, "green", {1.5f, 1.f}, "#00ff00");
    Runtime rt;
    rt.Create("bg").Add<SpriteDisplay>().sprite = &white;
    GameObject& sponge = rt.Create("Sponge");
    sponge.SetPosition({5.f, -2.5f, 0.f});
    sponge.Add<SpriteDisplay>().sprite = &green;
    // Both objects stand at depth 0, so the sorting order is what puts the sponge in front of the
    // backdrop.
    sponge.Get<SpriteDisplay>()->sortingOrder = 5;
    // The box has the sprite's own size, so what can be pressed matches what is drawn.
    sponge.Add<BoxCollider>().size = {1.5f, 1.f, 1.f};
    auto& counter = sponge.Add<AppPressCounter>();
    rt.Frame(Runtime::kFrameTime);

    // The picture's own shape, then one window too tall, one too wide and one slightly too tall. A
    // world unit is 72, 56.25, 60 and 36 pixels in them.
    const struct { int w, h; } sizes[] = {{1280, 720}, {1000, 1000}, {1600, 600}, {640, 480}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        OffscreenCanvas canvas(size.w, size.h);
        canvas.Draw(rt);
        long sx = 0, sy = 0, n = 0;
        for (int y = 0; y < size.h; ++y)
            for (int x = 0; x < size.w; ++x)
                if (apptest::RgbAt(canvas.Surface(), x, y) == 0x00ff00) sx += x, sy += y, ++n;
        ASSERT_GT(n, 0) << "the sponge is drawn";
        // The mean position of the green pixels is the middle of the rectangle. In the 1280x720
        // window that is about (1000, 540): 5 units right of and 2.5 below the centre, at 72
        // pixels each. The check above keeps the division from meeting a zero count.
        const int px = static_cast<int>(sx / n), py = static_cast<int>(sy / n);
        ASSERT_EQ(apptest::RgbAt(canvas.Surface(), px, py), 0x00ff00u);

        const int before = counter.presses;
        PointerTranslator t;
        const Vec2 window{float(size.w), float(size.h)};
        // Pushing only queues the events; the component hears of the press when the next frame
        // runs. The window size must be the canvas's, or the pixel found would stand for another
        // place in the world.
        for (const SDL_Event& e : {MouseButton(SDL_MOUSEBUTTONDOWN, px, py), MouseButton(SDL_MOUSEBUTTONUP, px, py)})
            if (auto ev = t.Translate(e, window, CameraView::Of(rt))) rt.InputQueue().Push(*ev);
        rt.Frame(Runtime::kFrameTime);
        EXPECT_EQ(counter.presses, before + 1);
        // And just beside it, on the white, nothing is pressed.
        const int ox = px + static_cast<int>(1.2f * ScreenMap(CameraView{}, window.x, window.y).PixelsPerUnit());
        // The second click lands 1.2 units to the right of the middle, 86 pixels at 72 per unit,
        // while the sponge reaches only 0.75 units. The same translator can serve again because
        // the release before it ended the first press.
        for (const SDL_Event& e : {MouseButton(SDL_MOUSEBUTTONDOWN, ox, py), MouseButton(SDL_MOUSEBUTTONUP, ox, py)})
            if (auto ev = t.Translate(e, window, CameraView::Of(rt))) rt.InputQueue().Push(*ev);
        rt.Frame(Runtime::kFrameTime);
        EXPECT_EQ(counter.presses, before + 1);
    }
}

}  // namespace
}  // namespace pawlour
