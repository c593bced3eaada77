// Motion effects: the looping decoration tweens, the splash tween helpers and the timed and
// one-shot effects, run on objects built in code and driven frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <functional>
#include <string>
#include <vector>

#include "effects/looping_tweens.h"
#include "effects/splash_tween_helpers.h"
#include "effects/timed_effects.h"
#include "platform/assets.h"
#include "platform/components.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/tween.h"

namespace pawlour {

// Counts the calls of `scaleeffect` that reach its object.
class ScaleEffectCounter : public Component {
    PAWLOUR_COMPONENT(ScaleEffectCounter)
public:
    int calls = 0;
    void scaleeffect() { ++calls; }
};
// Binds the string to the method, so that a caller who knows only the operation's name can reach
// the counter.
PAWLOUR_REGISTER(ScaleEffectCounter, c) { c.Op("scaleeffect", &ScaleEffectCounter::scaleeffect); }

class EffectsTest : public ::testing::Test {
protected:
    Runtime rt;
    // Members are built in the order they stand here, so rt must stay above obj: the initializer
    // already calls into it.
    GameObject& obj = rt.Create("obj");

    /// Runs frames for `seconds` and gives the value `read` returned after each one.
    std::vector<float> Sample(float seconds, const std::function<float()>& read) {
        std::vector<float> values;
        // Adding a half rounds to the nearest frame: without it a quotient such as 29.9999 for 0.5
        // s would be cut to 29 frames instead of 30.
        const int frames = static_cast<int>(seconds / Runtime::kFrameTime + 0.5f);
        for (int f = 0; f < frames; ++f) {
            rt.Frame(Runtime::kFrameTime);
            // Read after the frame, so the first value is the state one frame in; the state before
            // the call is not in the list.
            values.push_back(read());
        }
        return values;
    }
    float Z() const { return WrapDegrees(obj.EulerAngles().z); }
};

// ---- Looping decoration tweens ---------------------------------------------------------------

// The way out ends at world z 0 whatever the object's z was; the way back returns to the
// start values, z included (the ping-pong rule).
TEST_F(EffectsTest, BobsGoToAndFro) {
    struct Case {
        const char* name;
        Vec2 shift;
    };
    const Case cases[] = {
        {"arrowneweffect", {-0.2f, -0.2f}},
        {"DownArrowEffect", {0.f, -0.2f}},
        {"LeftArrowEffect", {0.2f, 0.f}},
        {"rightarrow", {-0.2f, 0.f}},
        {"JumpEffect", {0.f, 0.2f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& o = rt.Create(c.name);
        // A z other than 0 tells the two turn points apart: the way out must end at 0, the way
        // back at -1.
        o.SetPosition({1.f, 2.f, -1.f});
        o.Add(*ComponentClass::Find(c.name));
        rt.Advance(0.5f);  // the first leg, from the start frame on
        EXPECT_EQ(o.Position(), Vec3(1.f + c.shift.x, 2.f + c.shift.y, 0.f));
        rt.Advance(0.25f);
        // Halfway through the way back easeOutSine has covered sin(45°) = 0.7071 of it, so 0.2929
        // of the shift is left. For arrowneweffect x is 1 - 0.2 * 0.2929 = 0.941.
        EXPECT_NEAR(o.Position().x, 1.f + c.shift.x * (1.f - 0.70710678f), 0.01f);  // easeOutSine
        rt.Advance(0.25f);
        EXPECT_EQ(o.Position(), Vec3(1.f, 2.f, -1.f));
        // A third leg shows that the tween loops and does not end after one way out and back.
        rt.Advance(0.5f);
        EXPECT_EQ(o.Position(), Vec3(1.f + c.shift.x, 2.f + c.shift.y, 0.f));
        rt.Remove(o);
    }
}

TEST_F(EffectsTest, ArrowEffectLegsGrowWithTheObjectsScale) {
    obj.SetLocalScale({2.f, 1.f, 1.f});
    obj.Add<ArrowEffect>();
    // Half of the first leg: 5.05 s at 0.1 per second takes 0.505 off the width, 2 - 0.505 =
    // 1.495.
    rt.Advance(5.05f);
    EXPECT_NEAR(obj.LocalScale().x, 1.495f, 0.002f);
    rt.Advance(5.05f);
    EXPECT_NEAR(obj.LocalScale().x, 0.99f, 0.002f);  // 10.1 s for 1.01 at 0.1 per second
    rt.Advance(10.1f);
    EXPECT_NEAR(obj.LocalScale().x, 2.f, 0.002f);
    EXPECT_EQ(obj.LocalScale().y, 1.f);
}

TEST_F(EffectsTest, RockingEffectsSwingBetweenTheirAngles) {
    struct Case {
        const char* name;
        float rest;      // the object's angle before the component starts
        float first;     // where it stands after turning itself
        float target;    // the other turn point
        float legTime;
    };
    // The first turn is relative to the rest angle and the swing's target is not: NewRotate turns
    // by -5, from 0 to -5 and from 30 to 25, yet heads for 5 both times.
    const Case cases[] = {
        {"ButtonEffect", 0.f, 5.f, -5.f, 10.f / 45.f},
        {"NewRotate", 0.f, -5.f, 5.f, 0.7f},
        {"niddle", 0.f, -5.f, 5.f, 0.7f},
        {"NewRotate", 30.f, 25.f, 5.f, 0.7f},  // absolute targets: between 25 and 5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " from " + std::to_string(c.rest));
        GameObject& o = rt.Create(c.name);
        o.SetLocalEulerAngles({0.f, 0.f, c.rest});
        o.Add(*ComponentClass::Find(c.name));
        rt.Frame(Runtime::kFrameTime);
        // Cut down, not rounded, to stop just short of the turn point. ButtonEffect's leg is 0.222
        // s or 13.3 frames, so 13 frames are run, the one above included, and the 14th completes
        // the leg.
        const int frames = static_cast<int>(c.legTime / Runtime::kFrameTime);
        for (int f = 1; f < frames; ++f) rt.Frame(Runtime::kFrameTime);
        EXPECT_NE(WrapDegrees(o.EulerAngles().z), WrapDegrees(c.target));  // not yet
        rt.Frame(Runtime::kFrameTime);
        EXPECT_NEAR(WrapDegrees(o.EulerAngles().z), WrapDegrees(c.target), 1e-3f);
        rt.Advance(c.legTime);
        // The reading may miss the turn by part of a frame. At 45° per second one frame turns
        // 0.75°, which the tolerance of 0.8 covers.
        EXPECT_NEAR(WrapDegrees(o.EulerAngles().z), WrapDegrees(c.first), 0.8f);
        rt.Remove(o);
    }
}

TEST_F(EffectsTest, ScaleBtnEffectPulsesWithAnOvershoot) {
    obj.SetLocalScale({1.f, 1.f, 3.f});
    obj.Add<ScaleBtnEffect>();
    const std::vector<float> xs = Sample(0.5f, [&] { return obj.LocalScale().x; });
    // Both ends of the pulse are at or below 1.1, so only an easing that runs past its target
    // gives a larger value. It shows between the ends, hence the sampling of every frame.
    EXPECT_GT(*std::max_element(xs.begin(), xs.end()), 1.1f);
    EXPECT_EQ(obj.LocalScale(), Vec3(1.1f, 1.1f, 3.f));
    rt.Advance(0.5f);
    EXPECT_EQ(obj.LocalScale(), Vec3(1.f, 1.f, 3.f));
}

TEST_F(EffectsTest, JellyeffectHandsOverToScaleeffectOnce) {
    ScaleEffectCounter& counter = obj.Add<ScaleEffectCounter>();
    obj.Add<jellyeffect>();
    rt.Advance(0.3f);
    EXPECT_EQ(obj.LocalScale(), Vec3(0.9f, 1.f, 1.f));
    EXPECT_EQ(counter.calls, 1);
    // The first squash took 0.3 s, while the legs of the swing that follows take 0.8 s each and
    // trade the 0.9 between x and y.
    rt.Advance(0.8f);
    EXPECT_EQ(obj.LocalScale(), Vec3(1.f, 0.9f, 1.f));
    rt.Advance(0.8f);
    EXPECT_EQ(obj.LocalScale(), Vec3(0.9f, 1.f, 1.f));
    rt.Advance(5.f);
    // Several more legs have run by now: the hand-over belongs to the first squash and must not
    // repeat with the loop. The single tween counted below shows that nothing piled up either.
    EXPECT_EQ(counter.calls, 1);
    EXPECT_EQ(Tween::Count(obj), 1);
}

TEST_F(EffectsTest, LoopRotateSpinsWithoutAJumpAtItsRestarts) {
    obj.Add<LoopRotate>();
    const std::vector<float> angles = Sample(33.f, [&] { return obj.EulerAngles().z; });
    // Clockwise at 45° per second every frame, across the restarts at 16 s and 32 s.
    for (size_t i = 1; i < angles.size(); ++i) {
        // Previous minus current makes a clockwise step positive. Wrapping takes out whole turns,
        // so a restart that sets the angle from -720 back to 0 counts as no jump, while a real
        // hitch would still show.
        const float step = WrapDegrees(angles[i - 1] - angles[i]);
        ASSERT_NEAR(step, 45.f * Runtime::kFrameTime, 0.01f) << "frame " << i;
    }
    // Taken on the unwrapped angle: 16 s at 45° per second is 720°, so a round must start again
    // there and not wind on without end.
    EXPECT_GE(*std::min_element(angles.begin(), angles.end()), -720.f);
}

TEST_F(EffectsTest, RotationStopsAtTheOrientation120) {
    obj.Add<Rotation>();
    rt.Advance(60.f);
    // The turn starts from 5° and has gone 1200° by now, to -1195°. One frame is a third of a
    // degree, within the tolerance.
    EXPECT_NEAR(obj.EulerAngles().z, 5.f - 20.f * 60.f, 0.5f);
    rt.Advance(673.f);  // 14645° at 20° per second: 732.25 s
    EXPECT_EQ(Tween::Count(obj), 0);
    // 5 - 14645 = -14640, which is 40 full turns back and 240° more, and -240° is the same
    // orientation as 120°.
    EXPECT_NEAR(WrapDegrees(obj.EulerAngles().z), 120.f, 1e-3f);
}

TEST_F(EffectsTest, TheLaterRotationReplacesTheEarlier) {
    obj.Add<LoopRotate>();
    rt.Advance(1.f);
    obj.Add<Rotation>();
    // The new component needs a frame to start; only then can its tween take the place of the
    // running one.
    rt.Frame(Runtime::kFrameTime);
    EXPECT_EQ(Tween::Count(obj), 1);
    const float before = obj.EulerAngles().z;
    rt.Advance(1.f);
    EXPECT_NEAR(before - obj.EulerAngles().z, 20.f, 0.5f);  // Rotation's pace, not LoopRotate's
}

// ---- Splash tween helpers --------------------------------------------------------------------

TEST_F(EffectsTest, AMoveHelperWithDefaultsGoesToTheOriginKeepingZ) {
    obj.SetPosition({2.f, 4.f, 3.f});
    obj.Add<MoveTweenHelperSplash>();
    rt.Advance(0.5f);
    // Half of the default one second. A frame moves x by 0.033 and y by 0.067, so both tolerances
    // allow for about one frame.
    EXPECT_NEAR(obj.Position().x, 1.f, 0.05f);  // linear
    EXPECT_NEAR(obj.Position().y, 2.f, 0.1f);
    rt.Advance(0.5f);
    EXPECT_EQ(obj.Position(), Vec3(0.f, 0.f, 3.f));
    rt.Advance(1.f);
    EXPECT_EQ(Tween::Count(obj), 0);  // once
}

TEST_F(EffectsTest, MoveFromJumpsThereAtOnceAndGlidesBack) {
    obj.SetPosition({-1.f, 1.f, 0.f});
    auto& helper = obj.Add<MoveTweenHelperSplash>();
    // Adding a component does not start it yet; it starts in the next frame, so fields set in
    // between still count.
    helper.toTransform = MoveTweenHelperSplash::Direction::MoveFrom;
    helper.EndPoint = {3.f, 0.f, 7.f};
    helper.delay = 0.5f;
    rt.Frame(Runtime::kFrameTime);
    EXPECT_EQ(obj.Position(), Vec3(3.f, 0.f, 0.f));  // before the delay, z untouched
    rt.Advance(0.5f);
    // The delay has only just run out. The glide covers 4 units of x in one second, 0.067 a frame,
    // so x is still within 0.1 of its start.
    EXPECT_NEAR(obj.Position().x, 3.f, 0.1f);
    rt.Advance(1.f);
    EXPECT_EQ(obj.Position(), Vec3(-1.f, 1.f, 0.f));
}

TEST_F(EffectsTest, AMoveHelperInLocalSpace) {
    GameObject& parent = rt.Create("parent");
    // The parent's offset separates the two spaces: a move to (1, 2) in world space would leave
    // the child at (-9, -8) locally.
    parent.SetPosition({10.f, 10.f, 0.f});
    GameObject& child = rt.Create("child", &parent);
    auto& helper = child.Add<MoveTweenHelperSplash>();
    helper.refislocal = true;
    helper.EndPoint = {1.f, 2.f, 0.f};
    rt.Advance(1.f);
    EXPECT_EQ(child.LocalPosition(), Vec3(1.f, 2.f, 0.f));
}

TEST_F(EffectsTest, APlayOnceMoveHelperPlaysNothingAndClearsTheFlag) {
    obj.SetPosition({2.f, 2.f, 0.f});
    // The flag is static, so it is shared by all helpers and outlives this test's runtime. It has
    // to be false again at the end, or later tests would start with it set.
    MoveTweenHelperSplash::playTweenForOnce = true;
    auto& helper = obj.Add<MoveTweenHelperSplash>();
    helper.playOnce = true;
    rt.Advance(1.f);
    EXPECT_EQ(obj.Position(), Vec3(2.f, 2.f, 0.f));
    EXPECT_FALSE(MoveTweenHelperSplash::playTweenForOnce);

    // Started by name, the once-only play moves once without its loop and settles there.
    helper.loopType = LoopType::pingPong;
    helper.delay = 0.5f;
    obj.SendMessage("PlayTweenForOnce");
    // Half a second of delay and one second of movement.
    rt.Advance(1.5f);
    EXPECT_EQ(obj.Position(), Vec3(0.f, 0.f, 0.f));
    // Long enough for a ping-pong to leave the origin again, which would show that the loop type
    // was not ignored.
    rt.Advance(3.f);
    EXPECT_EQ(obj.Position(), Vec3(0.f, 0.f, 0.f));
    EXPECT_EQ(Tween::Count(obj), 0);
}

TEST_F(EffectsTest, ARotateHelperTakesTheShorterWay) {
    auto& helper = obj.Add<RotateTweenHelperSplash>();
    helper.EndingRotation = {0.f, 0.f, 270.f};
    rt.Advance(0.5f);
    // From 0° the way to 270° is shorter backwards, 90° instead of 270°, so the halfway point is
    // -45°. The angle is kept as written, not brought into 0 to 360.
    EXPECT_NEAR(obj.EulerAngles().z, -45.f, 1.f);
    rt.Advance(0.5f);
    EXPECT_EQ(obj.EulerAngles().z, -90.f);
}

TEST_F(EffectsTest, ARotateFromHelperStartsAtItsAnglesAndComesBack) {
    auto& helper = obj.Add<RotateTweenHelperSplash>();
    helper.toTransform = RotateTweenHelperSplash::Direction::RotateFrom;
    helper.EndingRotation = {0.f, 0.f, 90.f};
    rt.Frame(Runtime::kFrameTime);
    // The first frame already turns back by 90° / 60 = 1.5°, hence the tolerance of 2.
    EXPECT_NEAR(obj.EulerAngles().z, 90.f, 2.f);
    rt.Advance(1.f);
    EXPECT_EQ(obj.EulerAngles().z, 0.f);
}

TEST_F(EffectsTest, APingPongScaleHelperPulsesForEver) {
    obj.SetLocalScale({1.f, 1.f, 5.f});
    auto& helper = obj.Add<ScaleTweenHelperSplash>();
    helper.loopType = LoopType::pingPong;
    helper.time = 0.5f;
    helper.EndPoint = {2.f, 3.f, 9.f};
    for (int leg = 0; leg < 6; ++leg) {
        rt.Advance(0.5f);
        // Even legs end at the target and odd ones at the start. The target's z of 9 is never
        // taken: z stays 5 throughout.
        EXPECT_EQ(obj.LocalScale(), leg % 2 == 0 ? Vec3(2.f, 3.f, 5.f) : Vec3(1.f, 1.f, 5.f)) << "leg " << leg;
    }
}

// ---- Timed and one-shot effects ------------------------------------------------------------

TEST_F(EffectsTest, BlinkEffectPhasesLastFromEightTenthsToOneSecond) {
    SpriteDisplay& sprite = obj.Add<SpriteDisplay>();
    // Red at first, to show that the effect sets the whole colour and not just the alpha.
    sprite.color = {1.f, 0.f, 0.f, 1.f};
    obj.Add<BlinkEffect>();
    rt.Frame(Runtime::kFrameTime);
    EXPECT_EQ(sprite.color, White(0.f));
    // The first entry is the start of the first hidden phase, so that this phase is measured too.
    std::vector<double> changes{GameTime()};
    float alpha = 0.f;
    for (int f = 0; f < 60 * 30; ++f) {
        rt.Frame(Runtime::kFrameTime);
        if (sprite.color.a != alpha) {
            alpha = sprite.color.a;
            changes.push_back(GameTime());
            ASSERT_EQ(sprite.color, White(alpha));
        }
    }
    // Keeps the loop below from passing on an empty or short list; phases of 0.9 s would give
    // about 33 changes in these 30 s.
    ASSERT_GT(changes.size(), 30u);
    for (size_t i = 1; i < changes.size(); ++i) {
        const double phase = changes[i] - changes[i - 1];
        EXPECT_GE(phase, 0.8 - 1e-6);
        // A change takes effect only at a frame, so a phase may last up to one frame beyond its
        // drawn length.
        EXPECT_LE(phase, 1.0 + Runtime::kFrameTime + 1e-6);
    }
}

TEST_F(EffectsTest, BgScrolllingScrollsTheSharedMaterialAndRestoresIt) {
    // An offset other than zero, so that restoring it can be told from merely clearing it.
    Material material{"water", {0.3f, 0.1f}};
    for (GameObject* o : {&obj, &rt.Create("other")}) o->Add<SpriteDisplay>().material = &material;
    // The effect is handed neither of these two particle systems, so it must find and start them
    // itself.
    ParticleSystem& collision = rt.Create("collision").Add<ParticleSystem>();
    ParticleSystem& partical1 = rt.Create("partical1").Add<ParticleSystem>();
    obj.Add<bgScrollling>().speed = 0.25f;
    LogCapture log;
    rt.Advance(2.f);
    EXPECT_TRUE(collision.IsPlaying());
    EXPECT_TRUE(partical1.IsPlaying());
    EXPECT_EQ(collision.sortingOrder, 50);
    EXPECT_EQ(partical1.sortingOrder, 50);
    EXPECT_NEAR(material.mainTexOffset.x, 0.5f, 1e-5f);
    EXPECT_EQ(material.mainTexOffset.y, 0.f);
    EXPECT_EQ(log.Lines().size(), 120u);  // one a frame
    // The shortest text that reads back as the same float, with no padding zeros: 0.5 and not
    // 0.500000.
    EXPECT_EQ(log.Lines().back(), "X1 :" + [&] {
        char text[32];
        return std::string(text, std::to_chars(text, text + 32, material.mainTexOffset.x).ptr);
    }());
    // 3.99 s at 0.25 per second is 0.9975, just below the wrap; the next 0.02 s carry it past 1
    // and back to about 0.0025.
    rt.Advance(1.99f);
    EXPECT_GT(material.mainTexOffset.x, 0.99f);
    rt.Advance(0.02f);
    EXPECT_LT(material.mainTexOffset.x, 0.01f);  // wrapped at 4 s

    obj.SetActive(false);
    // Checked with no frame in between: the offset comes back during the deactivation itself.
    EXPECT_EQ(material.mainTexOffset, Vec2(0.3f, 0.1f));
    rt.Advance(1.f);
    EXPECT_EQ(material.mainTexOffset, Vec2(0.3f, 0.1f));
    obj.SetActive(true);
    rt.Frame(Runtime::kFrameTime);
    // The offset follows from the game time, which ran on while the object was inactive: 5 s *
    // 0.25 = 1.25, wrapped to 0.25. A sum kept frame by frame would miss the idle second.
    EXPECT_NEAR(material.mainTexOffset.x, 0.25f, 0.01f);  // 5 s of game time
}

TEST_F(EffectsTest, LoadingEffectShowsItsDotsInTurn) {
    std::vector<GameObject*> dots;
    for (int i = 0; i < 3; ++i) {
        dots.push_back(&rt.Create("dot" + std::to_string(i)));
        dots.back()->SetActive(false);
    }
    obj.Add<LoadingEffect>().Obj = dots;
    auto shown = [&] {
        std::string s;
        for (GameObject* d : dots) s += d->ActiveSelf() ? '1' : '0';
        return s;
    };
    rt.Frame(Runtime::kFrameTime);  // starts
    // Each wait counts from the step before, so the readings fall 0.1, 0.2, 0.55, 0.6, 1.15, 1.2
    // and 1.4 s after the start, on both sides of the later changes.
    const struct {
        float after;
        const char* dots;
    } steps[] = {{0.1f, "100"}, {0.1f, "110"}, {0.35f, "110"}, {0.05f, "111"}, {0.55f, "111"},
                 {0.05f, "100"},  // 1.2 s: all hidden, and the next cycle shows the first again
                 {0.2f, "110"}};
    for (const auto& step : steps) {
        rt.Advance(step.after);
        EXPECT_EQ(shown(), step.dots) << "at " << GameTime();
    }
}

TEST_F(EffectsTest, LoadingEffectWithTooFewDotsShowsTheOnesItHas) {
    GameObject& dot = rt.Create("dot");
    dot.SetActive(false);
    obj.Add<LoadingEffect>().Obj = {&dot};
    // Runs past two cycles of 1.2 s, so the turns of the absent second and third dots come up
    // twice.
    rt.Advance(2.5f);
    EXPECT_TRUE(dot.ActiveSelf());
}

TEST_F(EffectsTest, ShakeWaitsItsDelayThenPunchesAndHops) {
    obj.SetLocalPosition({1.f, 2.f, 3.f});
    obj.Add<Shake>().tym = 0.5f;
    rt.Advance(0.5f);
    EXPECT_EQ(obj.LocalEulerAngles().z, 0.f);
    EXPECT_EQ(obj.LocalPosition(), Vec3(1.f, 2.f, 3.f));
    const std::vector<float> angles = Sample(1.f, [&] { return obj.LocalEulerAngles().z; });
    EXPECT_GT(*std::max_element(angles.begin(), angles.end()), 10.f);
    EXPECT_EQ(obj.LocalEulerAngles().z, 0.f);
    // The hop lands on the x and y it left from, but z ends at 0 instead of the 3 it began with.
    EXPECT_EQ(obj.LocalPosition(), Vec3(1.f, 2.f, 0.f));
}

TEST_F(EffectsTest, FanEffectIgnoresPressesWhileItSpinsAndEndsUpright) {
    GameObject& button = rt.Create("fanbutton");
    SpriteButton& press = button.Add<SpriteButton>();
    press.target = &obj;
    press.operation = "FanAnim";
    GameObject& par = rt.Create("par");
    FanEffect& fan = obj.Add<FanEffect>();
    fan.ObjFan = &button;
    press.Press();
    EXPECT_FALSE(press.Enabled());
    const std::vector<float> angles = Sample(1.f, [&] { return par.EulerAngles().z; });
    EXPECT_LE(*std::min_element(angles.begin(), angles.end()), -150.f);
    // Never above zero: the fan turns one way only and does not swing.
    EXPECT_LE(*std::max_element(angles.begin(), angles.end()), 0.f);
    press.Press();  // ignored: no second spin is scheduled
    rt.Advance(1.1f);
    // 2.1 s after the first press the spin is still on.
    EXPECT_NE(par.EulerAngles().z, 0.f);
    rt.Advance(0.95f);  // 3 s after the press
    EXPECT_EQ(par.EulerAngles(), Vec3(0.f));
    EXPECT_TRUE(press.Enabled());
    EXPECT_FALSE(fan.IsInvoking("FanPaused"));
    // Reaches beyond 4 s, when an end scheduled by the second press would have come.
    rt.Advance(2.f);
    EXPECT_EQ(par.EulerAngles(), Vec3(0.f));
    EXPECT_EQ(Tween::Count(par), 0);
}

TEST_F(EffectsTest, RotateEffectWobblesItsObjectWithAScratch) {
    GameObject& wobbler = rt.Create("wobbler");
    AudioSource& skratch = rt.Create("skratch").Add<AudioSource>();
    RotateEffect& effect = obj.Add<RotateEffect>();
    effect.ObjRotate = &wobbler;
    effect.RotatingEffect();
    EXPECT_EQ(skratch.PlayCount(), 1);
    const std::vector<float> angles = Sample(1.f, [&] { return wobbler.LocalEulerAngles().z; });
    EXPECT_GT(*std::max_element(angles.begin(), angles.end()), 5.f);
    EXPECT_LT(*std::min_element(angles.begin(), angles.end()), 0.f);
    EXPECT_EQ(wobbler.LocalEulerAngles().z, 0.f);
    // The component's own object stays still; only the one in ObjRotate is turned.
    EXPECT_EQ(obj.LocalEulerAngles().z, 0.f);
}

TEST_F(EffectsTest, LoopJumpingHopsTwiceEverySecondFromATenthOn) {
    obj.SetPosition({1.f, 1.f, 0.f});
    obj.Add<loopJumping>();
    rt.Frame(Runtime::kFrameTime);  // starts
    const std::vector<float> ys = Sample(3.f, [&] { return obj.Position().y; });
    // Frames 0..4 (up to 0.1 s after the start) stand still; the hop starts at frame 5.
    for (size_t f = 0; f < 5; ++f) EXPECT_EQ(ys[f], 1.f) << "frame " << f;
    EXPECT_GT(ys[6], 1.f);
    int takeoffs = 0;
    // Counts only a step from exactly 1 to above it. A touchdown that falls between two frames
    // leaves no such value, so a bounce within one second's hopping is not counted again.
    for (size_t f = 1; f < ys.size(); ++f)
        if (ys[f - 1] == 1.f && ys[f] > 1.f) ++takeoffs;
    EXPECT_EQ(takeoffs, 3);  // at 0.1, 1.1 and 2.1 s
    EXPECT_LE(*std::max_element(ys.begin(), ys.end()), 1.1f + 1e-5f);
}

// Looks at the registered classes alone, so it needs neither the fixture nor a running object.
TEST(CompletionCarriers, EveryCarrierHasTheThreeOperations) {
    for (const char* name : {"FanEffect", "JumpEffect", "LoadingEffect", "loopJumping", "NewClass",
                             "RotateEffect", "Shake", "TreeEffect"}) {
        const ComponentClass* c = ComponentClass::Find(name);
        ASSERT_NE(c, nullptr) << name;
        for (const char* op : {"endscene", "NextEffect", "OnClickNext"})
            EXPECT_NE(c->FindOp(op), nullptr) << name << "." << op;
    }
}

}  // namespace pawlour
