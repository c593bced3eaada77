// The built-in components: the sprite button's argument rule, shared materials, the
// animator's rebind and play, sounds and particles that follow their object, the camera.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/components.h"
#include "platform/runtime.h"

namespace pawlour {

// Notes each call a button makes on it.
class ButtonTarget : public Component {
    PAWLOUR_COMPONENT(ButtonTarget)
public:
    // Each entry holds the operation and its argument, so a test sees which form was called, with
    // what number and in what order.
    std::vector<std::string> calls;
    void OnClickNext() { calls.push_back("OnClickNext()"); }
    void selection(int n) { calls.push_back("selection(" + std::to_string(n) + ")"); }
};
// The button finds its operation by name. One of these takes no argument and the other takes an
// int, which covers both ways a button can call.
PAWLOUR_REGISTER(ButtonTarget, c) {
    c.Op("OnClickNext", &ButtonTarget::OnClickNext);
    c.Op("selection", &ButtonTarget::selection);
}

namespace {

class ComponentsTest : public ::testing::Test {
protected:
    Runtime rt;
};

TEST_F(ComponentsTest, SpriteButtonPassesItsNumberOnlyWhenItIsNotZero) {
    GameObject& scene = rt.Create("SelectionScene");
    ButtonTarget& target = scene.Add<ButtonTarget>();
    GameObject& b = rt.Create("btn");
    SpriteButton& button = b.Add<SpriteButton>();
    // The button sits on another object than its target, so the call has to go through this
    // pointer.
    button.target = &scene;
    struct Case {
        std::string operation;
        int number;
        bool enabled;
        std::vector<std::string> calls;
    };
    // The rule is "not zero", not "positive": -1 is passed on like 3, while 0 selects the call
    // without an argument.
    const Case cases[] = {
        {"selection", 3, true, {"selection(3)"}},
        {"OnClickNext", 0, true, {"OnClickNext()"}},
        {"selection", -1, true, {"selection(-1)"}},
        {"selection", 2, false, {}},    // a disabled button ignores presses
        {"OnClickNext", 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation + " " + std::to_string(c.number) + (c.enabled ? "" : " disabled"));
        // One target serves all the cases, so the calls of the previous case are dropped first.
        target.calls.clear();
        button.operation = c.operation;
        button.ButtonNumber = c.number;
        button.SetEnabled(c.enabled);
        button.OnPointerDown();
        EXPECT_EQ(target.calls, c.calls);
    }
}

TEST_F(ComponentsTest, SpriteButtonNumberRewrittenBetweenPressesAlternatesTheAction) {
    ButtonTarget& own = rt.Create("valve").Add<ButtonTarget>();
    SpriteButton& button = own.Object().Add<SpriteButton>();  // no target: its own object
    button.operation = "selection";
    // The number is read at each press, so a handler may rewrite it to give the next press another
    // meaning, as the bath's valves do.
    button.ButtonNumber = 1;
    button.Press();
    button.ButtonNumber = 2;
    button.Press();
    EXPECT_EQ(own.calls, (std::vector<std::string>{"selection(1)", "selection(2)"}));
}

TEST_F(ComponentsTest, MaterialOffsetIsSharedByEverySpriteThatUsesIt) {
    Assets assets;
    SpriteDisplay& a = rt.Create("bgScroll1").Add<SpriteDisplay>();
    SpriteDisplay& b = rt.Create("bgScroll2").Add<SpriteDisplay>();
    SpriteDisplay& other = rt.Create("still").Add<SpriteDisplay>();
    // Asking twice for the same name gives the same material object, so `a` and `b` share one
    // offset.
    a.material = &assets.GetMaterial("Scroll");
    b.material = &assets.GetMaterial("Scroll");
    other.material = &assets.GetMaterial("Still");
    // The change is made through `a` alone and must show in `b`, but not in the sprite that uses
    // another material.
    a.material->mainTexOffset.x += 0.25f;
    EXPECT_EQ(b.material->mainTexOffset, Vec2(0.25f, 0.f));
    EXPECT_EQ(other.material->mainTexOffset, Vec2(0.f, 0.f));
    GameObject& copy = rt.Clone(b.Object());
    // A clone keeps pointing to the shared material and gets no copy of its own, so it scrolls
    // along with the others.
    EXPECT_EQ(copy.Get<SpriteDisplay>()->material, a.material);
}

// An animator whose default state swings the object's scale and fades its sprite.
class AnimatorTest : public ComponentsTest {
protected:
    AnimatorTest() : o(rt.Create("Clock")) {
        // The object stays inactive while its pose and states are filled in. Activating it at the
        // end starts the animator with everything in place.
        o.SetActive(false);
        o.SetLocalPosition({1.f, 2.f, 0.f});
        o.SetLocalScale({1.f, 1.f, 1.f});
        // 0.8 is neither end of the fade below, so a rebind that restores the recorded pose can be
        // told from one that merely restarts the track.
        o.Add<SpriteDisplay>().color = White(0.8f);
        animator = &o.Add<Animator>();
        Animator::State swing{"Swing", true, {}};
        // The looping state takes 1 s: scale goes from 1 to 2 while alpha, kept in the x of its
        // keys, goes from 1 to 0.
        swing.tracks.push_back({Animator::Property::Scale, {{0.f, Vec3(1.f)}, {1.f, Vec3(2.f)}}});
        swing.tracks.push_back({Animator::Property::Alpha, {{0.f, Vec3(1.f, 0, 0)}, {1.f, Vec3(0.f)}}});
        Animator::State grow{"Grow", false, {}};
        // Does not loop, and its keys end at 0.5 s with scale 4. It has no alpha track.
        grow.tracks.push_back({Animator::Property::Scale, {{0.f, Vec3(3.f)}, {0.5f, Vec3(4.f)}}});
        // The first state in the list is the default, the one that plays on activation and after
        // Rebind.
        animator->states = {swing, grow};
        o.SetActive(true);
    }
    GameObject& o;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, RebindPutsTheAnimatedPropertiesBackToTheDefaultPose) {
    rt.Advance(0.5f);
    // Halfway through the swing the scale is about 1.5 and alpha about 0.5. This confirms that the
    // animation really moved both before Rebind is tested.
    ASSERT_GT(o.LocalScale().x, 1.4f);
    ASSERT_LT(o.Get<SpriteDisplay>()->color.a, 0.6f);
    o.SetLocalPosition({5.f, 5.f, 0.f});  // moved by a tween: not the animator's
    animator->Rebind();
    // No frame runs after Rebind, so it must write the pose itself and not leave it to the next
    // update.
    EXPECT_EQ(o.LocalScale(), Vec3(1.f));
    EXPECT_EQ(o.Get<SpriteDisplay>()->color, White(0.8f));
    EXPECT_EQ(o.LocalPosition(), Vec3(5.f, 5.f, 0.f));
    EXPECT_EQ(animator->Current()->name, "Swing");
    EXPECT_EQ(animator->StateTime(), 0.f);
}

TEST_F(AnimatorTest, RebindAfterAnotherStateReturnsToTheDefaultState) {
    animator->Play("Grow");
    // 1 s is well past the last key of Grow at 0.5 s.
    rt.Advance(1.f);
    EXPECT_EQ(o.LocalScale(), Vec3(4.f));  // a state that does not loop holds its end
    animator->Rebind();
    EXPECT_EQ(o.LocalScale(), Vec3(1.f));
    EXPECT_EQ(animator->Current()->name, "Swing");
}

TEST_F(AnimatorTest, PlayStartsAStateFromItsBeginningAndDisabledAnimatorHolds) {
    rt.Advance(0.5f);
    animator->Play("Grow");
    // Play applies the first key of the new state at once; without that the scale of the old state
    // would show for a frame.
    EXPECT_EQ(o.LocalScale(), Vec3(3.f));
    EXPECT_EQ(animator->StateTime(), 0.f);
    animator->SetEnabled(false);
    // An enabled animator would have reached a scale of about 3.5 by now, halfway to the last key.
    rt.Advance(0.25f);
    EXPECT_EQ(o.LocalScale(), Vec3(3.f));
}

TEST_F(ComponentsTest, SoundsAndParticlesPlayOnLoadOnlyWhenEnabledAndStopWithTheirObject) {
    AudioClip clip{"rub", "", 0.5f};
    GameObject& o = rt.Create("rub");
    // Kept inactive until the clip and the flags are set, because playOnAwake takes effect when
    // the object is activated.
    o.SetActive(false);
    AudioSource& on = o.Add<AudioSource>();
    on.clip = &clip;
    on.playOnAwake = true;
    AudioSource& off = o.Add<AudioSource>();
    off.clip = &clip;
    off.playOnAwake = true;
    off.SetEnabled(false);
    ParticleSystem& sparks = o.Add<ParticleSystem>();
    sparks.playOnAwake = true;
    o.SetActive(true);
    EXPECT_TRUE(on.IsPlaying());
    EXPECT_FALSE(off.IsPlaying());
    EXPECT_TRUE(sparks.IsPlaying());
    o.SetActive(false);
    EXPECT_FALSE(on.IsPlaying());
    EXPECT_FALSE(sparks.IsPlaying());
    o.SetActive(true);  // shown again: plays again
    EXPECT_TRUE(on.IsPlaying());
    EXPECT_TRUE(sparks.IsPlaying());
    // The clip lasts 0.5 s, so 0.6 s is past its end.
    rt.Advance(0.6f);
    EXPECT_FALSE(on.IsPlaying());  // the clip is over
    on.Play();
    rt.Advance(0.3f);
    on.Play();  // restarts
    // 0.6 s have passed since the first Play but only 0.3 s since the second, so the sound is
    // still running only if the second Play started it over.
    rt.Advance(0.3f);
    EXPECT_TRUE(on.IsPlaying());
    // Two activations and two calls of Play.
    EXPECT_EQ(on.PlayCount(), 4);
}

TEST_F(ComponentsTest, ParticleCycleThatDoesNotLoopEndsAfterItsDuration) {
    ParticleSystem& burst = rt.Create("endpar").Add<ParticleSystem>();
    burst.looping = false;
    burst.duration = 1.5f;
    burst.Play();
    rt.Advance(1.f);
    EXPECT_TRUE(burst.IsPlaying());
    // 2 s in all, past the duration of 1.5 s.
    rt.Advance(1.f);
    EXPECT_FALSE(burst.IsPlaying());
    burst.Play();
    burst.Stop();
    EXPECT_FALSE(burst.IsPlaying());
    EXPECT_GE(burst.StoppedAt(), 0.0);
}

TEST_F(ComponentsTest, CameraMapsScreenToWorldAndBack) {
    GameObject& cam = rt.Create("MainCamera");
    Camera& camera = cam.Add<Camera>();
    ASSERT_EQ(Camera::Main(), &camera);
    const float w = 1920.f, h = 1080.f;
    struct Case {
        Vec3 screen, world;
    };
    // The view is 10 units high, so a 16:9 screen reaches 5 * 16 / 9, about 8.89, to each side.
    // Screen y grows downwards and world y upwards, which is why the corner (0, 0) maps to y = +5.
    const Case cases[] = {
        {{960.f, 540.f, 0.f}, {0.f, 0.f, 0.f}},
        {{0.f, 0.f, 0.f}, {-5.f * 16.f / 9.f, 5.f, 0.f}},
        {{1920.f, 1080.f, 0.f}, {5.f * 16.f / 9.f, -5.f, 0.f}},
    };
    for (const Case& c : cases) {
        const Vec3 world = camera.ScreenToWorld(c.screen, w, h);
        EXPECT_NEAR(world.x, c.world.x, 1e-4f);
        EXPECT_NEAR(world.y, c.world.y, 1e-4f);
        const Vec3 back = camera.WorldToScreen(world, w, h);
        EXPECT_NEAR(back.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(back.y, c.screen.y, 1e-3f);
    }
    // The centre of the screen follows the camera, so it now maps to x = 2.
    cam.SetPosition({2.f, 1.f, -10.f});
    EXPECT_NEAR(camera.ScreenToWorld({960.f, 540.f, 0.f}, w, h).x, 2.f, 1e-4f);
}

TEST_F(ComponentsTest, ColliderWorldBoundsFollowScaleAndOffset) {
    GameObject& parent = rt.Create("Pet");
    parent.SetLocalPosition({1.f, 0.f, 0.f});
    parent.SetLocalScale({2.f, 2.f, 1.f});
    GameObject& zone = rt.Create("RefFaceColl", &parent);
    zone.SetLocalPosition({0.f, 1.f, 0.f});
    BoxCollider& box = zone.Add<BoxCollider>();
    box.size = {1.f, 2.f, 1.f};
    box.offset = {0.5f, 0.f, 0.f};
    // The parent's scale of 2 applies to position, offset and size. The centre is x = 1 + 2 * 0.5
    // = 2 and y = 2 * 1 = 2, the size is 2 by 4, and so the box spans x from 1 to 3 and y from 0
    // to 4.
    const auto b = box.WorldBounds();
    EXPECT_EQ(Vec2(b.min), Vec2(1.f, 0.f));
    EXPECT_EQ(Vec2(b.max), Vec2(3.f, 4.f));
    EXPECT_TRUE(b.Contains({2.f, 2.f}));
    EXPECT_FALSE(b.Contains({0.5f, 2.f}));
}

TEST_F(ComponentsTest, UIButtonCallsItsListenersUnlessNotInteractable) {
    UIButton& button = rt.Create("PlayBtn").Add<UIButton>();
    int clicks = 0;
    button.AddListener([&] { ++clicks; });
    button.AddListener([&] { clicks += 10; });
    button.OnPointerDown();
    button.interactable = false;
    button.Click();
    // The listeners add 1 and 10, so 11 means that each ran exactly once and that the click on the
    // non-interactable button reached neither.
    EXPECT_EQ(clicks, 11);
}

}  // namespace
}  // namespace pawlour
