// Pointer input: which collider a press goes to, the press-drag-release order, the screen
// conversion and the back key.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/components.h"
#include "platform/input.h"
#include "platform/runtime.h"

namespace pawlour {

// Writes every pointer event its object gets into a shared journal, as "name:down".
class PointerLog : public Component {
    PAWLOUR_COMPONENT(PointerLog)
public:
    // Shared by all logs, so the journal keeps one order across objects and components. Note()
    // dereferences it unchecked, so it must point at a live vector whenever a pointer event can
    // arrive.
    static std::vector<std::string>* journal;
    std::function<void()> onDown;  // a handler, for the tests that need one
    void Note(const std::string& what) { journal->push_back(Object().Name() + ":" + what); }
    void OnPointerDown() override {
        // Logged before the handler runs, so a press whose handler removes this very component is
        // still in the journal.
        Note("down");
        if (onDown) onDown();
    }
    void OnPointerDrag() override { Note("drag"); }
    void OnPointerUp() override { Note("up"); }
};
std::vector<std::string>* PointerLog::journal = nullptr;
PAWLOUR_REGISTER(PointerLog, c) { (void)c; }

// Tests queue events with Push(), let Frame() dispatch them, and compare what Take() returns with
// the expected lines.
class InputTest : public ::testing::Test {
public:  // the case tables build their scenes through it
    // The destructor body runs before the members are destroyed, so the journal pointer is already
    // null while rt is torn down; a pointer event sent during that teardown would dereference
    // null.
    InputTest() { PointerLog::journal = &journal; }
    ~InputTest() override { PointerLog::journal = nullptr; }

    // An object with a sprite at `order`, a 2×2 collider and a pointer log.
    GameObject& Tool(const std::string& name, Vec3 at, int order, GameObject* parent = nullptr) {
        // Creation order matters to the callers: among equal sorting orders the object later in
        // the hierarchy wins the press. The position is local, so for a child it is relative to
        // the parent.
        GameObject& o = rt.Create(name, parent);
        o.SetLocalPosition(at);
        o.Add<SpriteDisplay>().sortingOrder = order;
        o.Add<BoxCollider>().size = {2.f, 2.f, 1.f};
        o.Add<PointerLog>();
        return o;
    }
    void Push(InputEvent::Kind kind, Vec2 at) { rt.InputQueue().Push({kind, at}); }
    void Frame() { rt.Frame(Runtime::kFrameTime); }
    // Moves the lines out and leaves the journal empty, so each expectation sees only the events
    // since the previous Take().
    std::vector<std::string> Take() { return std::exchange(journal, {}); }

    // Declared before rt, so it is destroyed after it.
    std::vector<std::string> journal;
    Runtime rt;
    using Lines = std::vector<std::string>;
};

TEST_F(InputTest, APressGoesToTheTopmostEnabledColliderUnderThePointer) {
    struct Case {
        const char* what;
        std::function<void(InputTest&)> build;
        const char* expected;  // "" for none
    };
    const Case cases[] = {
        {"higher sorting order wins over a later object",
         [](InputTest& t) {
             // Both colliders cover the origin: this one spans x from -1 to 1, the other from -0.5
             // to 1.5. The winner is created first, so hierarchy order alone would pick the wrong
             // object.
             t.Tool("front", {0.f, 0.f, 0.f}, 5);
             t.Tool("back", {0.5f, 0.f, 0.f}, 1);
         },
         "front"},
        {"same order: the later object in the hierarchy",
         [](InputTest& t) {
             t.Tool("first", {0.f, 0.f, 0.f}, 3);
             t.Tool("second", {0.5f, 0.f, 0.f}, 3);
         },
         "second"},
        {"same order: a root after a parent beats the parent's child",
         [](InputTest& t) {
             GameObject& parent = t.Tool("parent", {0.f, 0.f, 0.f}, 3);
             t.Tool("child", {0.f, 0.f, 0.f}, 3, &parent);
             // Nesting depth does not count: this root comes after the whole parent branch, so it
             // beats the deeper child.
             t.Tool("later", {0.5f, 0.f, 0.f}, 3);
         },
         "later"},
        {"same order: a child after its parent",
         [](InputTest& t) {
             GameObject& parent = t.Tool("parent", {0.f, 0.f, 0.f}, 3);
             t.Tool("child", {0.f, 0.f, 0.f}, 3, &parent);
         },
         "child"},
        {"an object without a sprite counts as order 0",
         [](InputTest& t) {
             // The orders are -1, 0 for the bare object, and -2. The bare one wins although
             // another object follows it in the hierarchy.
             t.Tool("below", {0.f, 0.f, 0.f}, -1);
             GameObject& bare = t.rt.Create("bare");
             bare.Add<BoxCollider>().size = {2.f, 2.f, 1.f};
             bare.Add<PointerLog>();
             t.Tool("last", {0.f, 0.f, 0.f}, -2);
         },
         "bare"},
        {"a disabled collider takes no press",
         [](InputTest& t) {
             t.Tool("open", {0.f, 0.f, 0.f}, 1);
             // Order 9 would win over 1 if the collider were enabled.
             t.Tool("locked", {0.f, 0.f, 0.f}, 9).Get<BoxCollider>()->SetEnabled(false);
         },
         "open"},
        {"a hidden object takes no press",
         [](InputTest& t) {
             t.Tool("open", {0.f, 0.f, 0.f}, 1);
             t.Tool("hidden", {0.f, 0.f, 0.f}, 9).SetActive(false);
         },
         "open"},
        {"a switched-off sprite still takes the press",
         [](InputTest& t) {
             t.Tool("open", {0.f, 0.f, 0.f}, 1);
             // Only the drawing is off. The sprite's order 9 still counts against 1, and the
             // collider is untouched.
             t.Tool("unseen", {0.f, 0.f, 0.f}, 9).Get<SpriteDisplay>()->SetEnabled(false);
         },
         "unseen"},
        {"nothing under the pointer",
         [](InputTest& t) { t.Tool("far", {5.f, 0.f, 0.f}, 1); },
         ""},
        {"a turned stick is hit where it lies",
         [](InputTest& t) {
             // Unturned, the stick would cover y from -1.3 to -1.1 and miss the origin. Turned by
             // 90 degrees, its half-length of 1.5 reaches from -2.7 to 0.3, so only a test that
             // follows the rotation hits.
             GameObject& stick = t.Tool("stick", {0.f, -1.2f, 0.f}, 1);
             stick.Get<BoxCollider>()->size = {3.f, 0.2f, 1.f};
             stick.SetLocalEulerAngles({0.f, 0.f, 90.f});  // now upright through (0, 0.3)
         },
         "stick"},
        {"a turned stick is not hit beside it",
         [](InputTest& t) {
             GameObject& stick = t.Tool("stick", {0.f, 0.f, 0.f}, 1);
             stick.Get<BoxCollider>()->size = {3.f, 0.2f, 1.f};
             stick.SetLocalEulerAngles({0.f, 0.f, 45.f});
             // The origin lies about 0.85 from the stick's centre line, far beyond the
             // half-thickness of 0.1. It is still inside the stick's axis-aligned bounds, about
             // -0.53 to 1.73 in x, so a plain bounding-box test would hit wrongly.
             stick.SetLocalPosition({0.6f, -0.6f, 0.f});  // its line runs beside the origin
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one runtime. An object left over with order 9 at the origin would win
        // the later cases, so the scene is emptied and a frame run before the next build.
        for (GameObject* o : rt.Objects()) rt.Remove(*o);
        Frame();
        c.build(*this);
        // Asks for the hit directly, without queueing a press; null stands for no hit and is
        // compared as an empty name.
        GameObject* hit = Input::TopmostAt({0.f, 0.f});
        EXPECT_EQ(hit ? hit->Name() : std::string(), c.expected);
    }
}

TEST_F(InputTest, PressThenOneDragPerFrameWhileHeldThenReleaseToEveryEnabledComponent) {
    GameObject& tool = Tool("tool", {0.f, 0.f, 0.f}, 1);
    // With the log from Tool() this makes two enabled logs and one disabled, so each event should
    // write exactly two lines.
    tool.Add<PointerLog>();
    tool.Add<PointerLog>().SetEnabled(false);
    Push(InputEvent::Kind::Down, {0.5f, 0.5f});
    Frame();
    EXPECT_EQ(Take(), (Lines{"tool:down", "tool:down"}));
    EXPECT_EQ(rt.InputQueue().HeldObject(), &tool);
    // A frame without input still sends a drag, and the frame with a Move sends one, not two: two
    // frames times two logs give four lines.
    Frame();
    Push(InputEvent::Kind::Move, {3.f, 3.f});  // dragged off its collider: still held
    Frame();
    EXPECT_EQ(Take(), (Lines{"tool:drag", "tool:drag", "tool:drag", "tool:drag"}));
    EXPECT_EQ(rt.InputQueue().PointerWorld(), Vec2(3.f, 3.f));
    Push(InputEvent::Kind::Up, {3.f, 3.f});
    Frame();
    // The extra frame shows that nothing follows the release.
    Frame();
    EXPECT_EQ(Take(), (Lines{"tool:up", "tool:up"}));
    EXPECT_FALSE(rt.InputQueue().Held());
}

TEST_F(InputTest, AComponentRemovedDuringThePressGetsNoDragNorRelease) {
    GameObject& tool = Tool("tool", {0.f, 0.f, 0.f}, 1);
    PointerLog& usedUp = tool.Add<PointerLog>();
    // The component removes itself while the press is still being handed out to the tool's
    // components.
    usedUp.onDown = [&] { tool.Remove(usedUp); };
    Push(InputEvent::Kind::Down, {0.f, 0.f});
    Frame();
    Frame();
    Push(InputEvent::Kind::Up, {0.f, 0.f});
    Frame();
    // The first log stays on the tool and hears everything; the removed one only its press.
    EXPECT_EQ(Take(), (Lines{"tool:down", "tool:down", "tool:drag", "tool:up"}));
}

TEST_F(InputTest, APressWhileAnotherIsHeldReleasesTheFirst) {
    Tool("left", {-3.f, 0.f, 0.f}, 1);
    Tool("right", {3.f, 0.f, 0.f}, 1);
    Push(InputEvent::Kind::Down, {-3.f, 0.f});
    // No Up is queued between the presses, so the "left:up" line comes from this second Down, and
    // it must precede "right:down".
    Push(InputEvent::Kind::Down, {3.f, 0.f});
    Frame();
    EXPECT_EQ(Take(), (Lines{"left:down", "left:up", "right:down"}));
}

TEST_F(InputTest, AHeldObjectThatIsRemovedIsLetGo) {
    GameObject& tool = Tool("tool", {0.f, 0.f, 0.f}, 1);
    Push(InputEvent::Kind::Down, {0.f, 0.f});
    Frame();
    rt.Remove(tool);
    // The object would get a drag in this frame if it were still held.
    Frame();
    Push(InputEvent::Kind::Up, {0.f, 0.f});
    Frame();
    EXPECT_EQ(Take(), (Lines{"tool:down"}));
    EXPECT_FALSE(rt.InputQueue().Held());
}

TEST_F(InputTest, ScreenPixelsTurnIntoWorldPointsThroughTheCamera) {
    struct Case {
        const char* what;
        Vec2 pixel, view;
        Vec2 world;
    };
    // Without a camera: centred on the origin, half-height 5.
    const Case plain[] = {
        {"centre", {640.f, 360.f}, {1280.f, 720.f}, {0.f, 0.f}},
        {"top left", {0.f, 0.f}, {1280.f, 720.f}, {-80.f / 9.f, 5.f}},
        {"bottom right of a larger view", {1920.f, 1080.f}, {1920.f, 1080.f}, {80.f / 9.f, -5.f}},
        {"a quarter in", {320.f, 540.f}, {1280.f, 720.f}, {-40.f / 9.f, -2.5f}},
    };
    // At 720 pixels for 10 units, one unit is 72 pixels, and y is flipped: pixel (320, 540) gives
    // (320 - 640) / 72 = -40/9 and (360 - 540) / 72 = -2.5.
    for (const Case& c : plain) {
        SCOPED_TRACE(c.what);
        rt.InputQueue().PushScreen(InputEvent::Kind::Move, c.pixel, c.view);
        Frame();
        EXPECT_NEAR(rt.InputQueue().PointerWorld().x, c.world.x, 1e-4f);
        EXPECT_NEAR(rt.InputQueue().PointerWorld().y, c.world.y, 1e-4f);
    }
    // The pointer in pixels of the reference view comes back where it went in.
    const Vec3 back = rt.InputQueue().PointerScreen();
    EXPECT_NEAR(back.x, 320.f, 1e-3f);
    EXPECT_NEAR(back.y, 540.f, 1e-3f);
    EXPECT_EQ(back.z, 0.f);

    // A camera looking at (2, 1), with a picture 8 units high.
    GameObject& cam = rt.Create("MainCamera");
    cam.SetLocalPosition({2.f, 1.f, -10.f});
    cam.Add<Camera>().orthographicSize = 4.f;
    rt.InputQueue().PushScreen(InputEvent::Kind::Move, {640.f, 0.f}, {1280.f, 720.f});
    Frame();
    // The pixel is the top centre of the view, so x is the camera's 2 and y is 1 + 4 = 5.
    EXPECT_NEAR(rt.InputQueue().PointerWorld().x, 2.f, 1e-4f);
    EXPECT_NEAR(rt.InputQueue().PointerWorld().y, 5.f, 1e-4f);
    const Vec3 w = ScreenToWorldPoint({0.f, 360.f, 0.f});
    // The left edge lies a half-width from the camera: half-height 4 times the 16:9 aspect.
    EXPECT_NEAR(w.x, 2.f - 4.f * 16.f / 9.f, 1e-4f);
    EXPECT_NEAR(w.y, 1.f, 1e-4f);
}

TEST_F(InputTest, TheBackKeyIsPressedForOneFrame) {
    rt.InputQueue().Push({InputEvent::Kind::Back});
    // A queued key is not visible until a frame has processed it.
    EXPECT_FALSE(rt.InputQueue().BackReleased());
    Frame();
    EXPECT_TRUE(rt.InputQueue().BackReleased());
    Frame();
    EXPECT_FALSE(rt.InputQueue().BackReleased());
}

TEST_F(InputTest, ASceneLoadForgetsTheHeldPress) {
    rt.SceneList().SetBuild({"a", "b"});
    Tool("tool", {0.f, 0.f, 0.f}, 1);
    Push(InputEvent::Kind::Down, {0.f, 0.f});
    Frame();
    rt.SceneList().Load("b");
    Frame();
    EXPECT_FALSE(rt.InputQueue().Held());
    // The press ends silently: neither a drag nor a release reaches the tool.
    EXPECT_EQ(Take(), (Lines{"tool:down"}));
}

}  // namespace pawlour
