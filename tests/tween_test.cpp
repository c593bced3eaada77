// The tween engine: curve tweens (to/from, named coordinates, speed, delay, easing, loops,
// completions, the shorter way, replacement, pause/resume/stop) and simple tweens (jump,
// local move, fade, punch), and how tweens end with their object.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/components.h"
#include "platform/runtime.h"
#include "platform/tween.h"

namespace pawlour {

// Records the game time of every completion it receives.
class LegCounter : public Component {
    PAWLOUR_COMPONENT(LegCounter)
public:
    // One entry per completion, so its size counts the calls and its values are their times in
    // seconds. The fixture builds a new runtime for each test, so the tests can compare these
    // times with leg ends reckoned from zero.
    std::vector<double> calls;
    void Done() { calls.push_back(GameTime()); }
    // A completion that asks for a new scale tween on its own object: it replaces the
    // running one from inside the engine's loop.
    void Replace() {
        // Recorded before the new request goes in, so the call is counted even though that request
        // ends the tween that made it.
        calls.push_back(GameTime());
        Tween::ScaleTo(Object(), {.x = 3.f, .time = 1.f, .ease = Ease::linear, .loop = LoopType::pingPong});
    }
};
PAWLOUR_REGISTER(LegCounter, c) {
    // A tween names its completion by string, so these names have to match the onComplete texts
    // used in the tests below.
    c.Op("Done", &LegCounter::Done);
    c.Op("Replace", &LegCounter::Replace);
}

// The member order matters: obj and legs refer to things made through rt, so rt has to be built
// first, and it is destroyed last.
class TweenTest : public ::testing::Test {
protected:
    Runtime rt;
    GameObject& obj = rt.Create("obj");
    LegCounter& legs = obj.Add<LegCounter>();
};

// ---- Easing -----------------------------------------------------------------------------

TEST(Easing, EveryCurveStartsAtZeroEndsAtOneAndIsNamed) {
    // The index i serves both as a position in this list and as the enum's value, so the list has
    // to keep the enum's order. A new curve needs its name at the same place and the count here
    // raised.
    const auto& names = EaseNames();
    ASSERT_EQ(names.size(), 32u);
    for (size_t i = 0; i < names.size(); ++i) {
        const Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(names[i]);
        // Both ends are compared exactly, without a tolerance: later tests expect a finished tween
        // to stand precisely on its target, which a curve ending at 0.9999 would spoil.
        EXPECT_EQ(Evaluate(e, 0.f), 0.f);
        EXPECT_EQ(Evaluate(e, 1.f), 1.f);
        EXPECT_TRUE(std::isfinite(Evaluate(e, 0.37f)));
        ASSERT_TRUE(EaseByName(names[i]).has_value());
        EXPECT_EQ(*EaseByName(names[i]), e);
    }
    EXPECT_FALSE(EaseByName("easeOutWobble").has_value());
}

TEST(Easing, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float value;
    };
    // The values follow from the curves' formulas. For example, easeInCirc at 0.6 is 1 - sqrt(1 -
    // 0.36) = 0.2, easeInExpo at 0.5 is 2 to the power -5 = 0.03125, and easeOutQuint at 0.5 is 1
    // - 0.5^5 = 0.96875.
    const Case cases[] = {
        {Ease::linear, 0.25f, 0.25f},
        {Ease::easeInQuad, 0.5f, 0.25f},
        {Ease::easeOutQuad, 0.5f, 0.75f},
        {Ease::easeInOutQuad, 0.25f, 0.125f},
        {Ease::easeInCubic, 0.5f, 0.125f},
        {Ease::easeOutCubic, 0.5f, 0.875f},
        {Ease::easeInOutCubic, 0.75f, 0.9375f},
        {Ease::easeInQuart, 0.5f, 0.0625f},
        {Ease::easeOutQuint, 0.5f, 0.96875f},
        {Ease::easeOutSine, 0.5f, 0.70710678f},
        {Ease::easeInOutSine, 0.5f, 0.5f},
        {Ease::easeInExpo, 0.5f, 0.03125f},
        {Ease::easeOutExpo, 0.5f, 0.96875f},
        {Ease::easeInCirc, 0.6f, 0.2f},
        {Ease::easeOutCirc, 0.4f, 0.8f},
        {Ease::easeOutBounce, 1.f / 2.75f, 1.f},
        {Ease::easeInBounce, 1.f - 1.f / 2.75f, 0.f},
        {Ease::easeInOutBounce, 0.5f, 0.5f},
        {Ease::easeInOutElastic, 0.5f, 0.5f},
        {Ease::easeInOutBack, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EaseNames()[static_cast<size_t>(c.ease)]);
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.value, 1e-5f);
    }
}

// Evaluate must not clamp its result to 0..1, or these curves would lose the swing beyond their
// ends.
TEST(Easing, OvershootingCurvesLeaveTheRange) {
    EXPECT_LT(Evaluate(Ease::easeInBack, 0.2f), 0.f);
    EXPECT_GT(Evaluate(Ease::easeOutBack, 0.8f), 1.f);
    float highest = 0.f;
    // The elastic peak is searched for in 99 inner samples, so the test does not depend on the
    // exact moment at which it occurs.
    for (int i = 1; i < 100; ++i) highest = std::max(highest, Evaluate(Ease::easeOutElastic, i / 100.f));
    EXPECT_GT(highest, 1.2f);
    EXPECT_GT(Evaluate(Ease::spring, 0.5f), 1.f);
}

// ---- Curve tweens -------------------------------------------------------------------------

TEST_F(TweenTest, RotateToTakesTheShorterWay) {
    struct Case {
        float start, target;
        float halfway, end;
    };
    // The turn is settled once, from start and target, and the angle is not wrapped afterwards. In
    // the fourth case -30 becomes 330, the 310 degrees back to 20 are more than half a turn, so
    // the target becomes 380 and the halfway point (330 + 380) / 2 = 355.
    const Case cases[] = {
        {0.f, 270.f, -45.f, -90.f},      // turns -90 rather than +270
        {0.f, -1080.f, -360.f, -720.f},  // one turn taken off, not three
        {210.f, 0.f, 285.f, 360.f},      // 0 is read as 360 from 210
        {-30.f, 20.f, 355.f, 380.f},     // the start is read as 330
        {90.f, 180.f, 135.f, 180.f},     // within 180: unchanged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " to " + std::to_string(c.target));
        obj.SetLocalEulerAngles({0.f, 0.f, c.start});
        Tween::RotateTo(obj, {.z = c.target, .time = 1.f, .ease = Ease::linear});
        rt.Advance(0.5f);
        EXPECT_NEAR(obj.EulerAngles().z, c.halfway, 1e-3f);
        rt.Advance(0.5f);
        EXPECT_EQ(obj.EulerAngles().z, c.end);
        // A finished tween has to be gone, so that the next case starts fresh instead of meeting a
        // leftover one.
        EXPECT_EQ(Tween::Count(obj), 0);
    }
}

TEST_F(TweenTest, OnlyTheNamedCoordinatesChange) {
    obj.SetPosition({1.f, 2.f, 3.f});
    Tween::MoveTo(obj, {.x = 5.f, .time = 0.5f});
    rt.Advance(0.25f);
    obj.SetPosition({obj.Position().x, 7.f, 8.f});  // someone else moves y and z meanwhile
    // Only 0.25 s of the tween is left, so this runs past its end. Had the tween written all three
    // coordinates, y and z would be back at 2 and 3.
    rt.Advance(0.5f);
    EXPECT_EQ(obj.Position(), Vec3(5.f, 7.f, 8.f));

    Tween::MoveTo(obj, At({0.f, 0.f, 0.f}, {.time = 0.5f}));  // a position sets all three
    rt.Advance(0.5f);
    EXPECT_EQ(obj.Position(), Vec3(0.f));
}

TEST_F(TweenTest, WorldAndLocalMovesOfAChild) {
    GameObject& parent = rt.Create("parent");
    parent.SetPosition({10.f, 0.f, 0.f});
    GameObject& child = rt.Create("child", &parent);
    // World x 1 under a parent at 10 means a local x of -9.
    Tween::MoveTo(child, At({1.f, 1.f, 0.f}, {.time = 1.f}));
    rt.Advance(1.f);
    EXPECT_NEAR(child.Position().x, 1.f, 1e-5f);
    // The same numbers, now read in the parent's space: local x goes from -9 to 1, which is world
    // x 11.
    Tween::MoveTo(child, At({1.f, 1.f, 0.f}, {.local = true, .time = 1.f}));
    rt.Advance(1.f);
    EXPECT_NEAR(child.Position().x, 11.f, 1e-5f);
    EXPECT_EQ(child.LocalPosition(), Vec3(1.f, 1.f, 0.f));
}

TEST_F(TweenTest, ASpeedSetsTheLegTimeFromTheDistance) {
    // 2 to 0.99 at 0.1 per second: 10.1 s a leg.
    obj.SetLocalScale({2.f, 1.f, 1.f});
    Tween::ScaleTo(obj, {.x = 0.99f, .speed = 0.1f, .ease = Ease::linear, .loop = LoopType::pingPong,
                         .onComplete = "Done"});
    // The third leg ends at 30.3 s and the fourth would end at 40.4 s, so exactly three
    // completions fit.
    rt.Advance(30.4f);
    ASSERT_EQ(legs.calls.size(), 3u);
    // The allowance stays at one frame for the later legs too, so lateness must not add up from
    // leg to leg.
    for (size_t i = 0; i < legs.calls.size(); ++i) EXPECT_NEAR(legs.calls[i], 10.1 * double(i + 1), 1.0 / 60);
}

TEST_F(TweenTest, FromSetsTheValuesAtTheRequestBeforeTheDelay) {
    obj.SetPosition({1.f, 1.f, 5.f});
    // The position at the request, (1, 1, 5), becomes the target and the named values become the
    // start. z is not named and stays at 5.
    Tween::MoveFrom(obj, {.x = 3.f, .y = 0.f, .time = 1.f, .delay = 2.f, .ease = Ease::linear});
    EXPECT_EQ(obj.Position(), Vec3(3.f, 0.f, 5.f));
    rt.Advance(1.9f);
    EXPECT_EQ(obj.Position(), Vec3(3.f, 0.f, 5.f));
    // Now at 2.5 s, half a second after the delay: x is halfway from 3 back to 1.
    rt.Advance(0.6f);
    EXPECT_NEAR(obj.Position().x, 2.f, 0.02f);
    rt.Advance(0.6f);
    EXPECT_EQ(obj.Position(), Vec3(1.f, 1.f, 5.f));
}

TEST_F(TweenTest, ToReadsItsStartWhenTheDelayIsOver) {
    Tween::MoveTo(obj, {.x = 4.f, .time = 1.f, .delay = 1.f, .ease = Ease::linear});
    rt.Advance(0.5f);
    obj.SetPosition({2.f, 0.f, 0.f});  // moved during the delay: the tween starts from here
    rt.Advance(1.f);
    // Half of the way from 2 to 4. A start read at the request would have been 0 and would give 2
    // here.
    EXPECT_NEAR(obj.Position().x, 3.f, 0.05f);
}

TEST_F(TweenTest, AnIdenticalRequestIsDroppedADifferentOneReplaces) {
    const TweenSpec request{.x = 10.f, .time = 2.f, .ease = Ease::linear, .onComplete = "Done"};
    Tween::MoveTo(obj, request);
    rt.Advance(1.f);
    Tween::MoveTo(obj, request);  // dropped: a fresh tween from x 5 would stand at 7.5 now
    rt.Advance(1.f);
    EXPECT_EQ(obj.Position().x, 10.f);
    // The dropped request leaves no completion of its own behind.
    EXPECT_EQ(legs.calls.size(), 1u);

    obj.SetPosition({0.f, 0.f, 0.f});
    // The same request is accepted this time, because the earlier tween has finished and there is
    // no running one to match it.
    Tween::MoveTo(obj, request);
    rt.Advance(1.f);
    ASSERT_NEAR(obj.Position().x, 5.f, 1e-3f);
    TweenSpec other = request;
    other.x = 0.f;
    Tween::MoveTo(obj, other);  // replaces: from x 5 back to 0; the first never completes
    EXPECT_EQ(Tween::Count(obj), 1);
    rt.Advance(1.f);
    EXPECT_NEAR(obj.Position().x, 2.5f, 1e-3f);
    rt.Advance(1.f);
    EXPECT_EQ(obj.Position().x, 0.f);
    // One call from the first tween of this test and one from the replacing tween, whose copied
    // request kept the completion's name.
    EXPECT_EQ(legs.calls.size(), 2u);

    // A tween of another kind runs beside it.
    Tween::MoveTo(obj, request);
    Tween::RotateTo(obj, {.z = 90.f, .time = 2.f});
    EXPECT_EQ(Tween::Count(obj), 2);
}

TEST_F(TweenTest, APingPongCallsItsCompletionAtEveryLeg) {
    Tween::MoveTo(obj, {.x = 1.f, .time = 0.5f, .ease = Ease::linear, .loop = LoopType::pingPong,
                        .onComplete = "Done"});
    rt.Advance(0.25f);
    EXPECT_NEAR(obj.Position().x, 0.5f, 0.02f);
    rt.Advance(0.25f);
    // The frame that ends a leg shows the leg's exact end value; the way back begins only after
    // it.
    EXPECT_EQ(obj.Position().x, 1.f);
    rt.Advance(0.25f);
    EXPECT_NEAR(obj.Position().x, 0.5f, 0.02f);  // on the way back
    rt.Advance(0.25f);
    EXPECT_EQ(obj.Position().x, 0.f);
    rt.Advance(1.5f);
    // 2.5 s have passed in all, and the leg ending exactly at 2.5 s counts as the fifth.
    ASSERT_EQ(legs.calls.size(), 5u);
    for (size_t i = 0; i < legs.calls.size(); ++i) EXPECT_NEAR(legs.calls[i], 0.5 * double(i + 1), 1e-4);
}

TEST_F(TweenTest, ALoopRestartsFromTheStartValues) {
    Tween::MoveTo(obj, {.x = 1.f, .time = 1.f, .ease = Ease::linear, .loop = LoopType::loop,
                        .onComplete = "Done"});
    rt.Advance(1.f);
    EXPECT_EQ(obj.Position().x, 1.f);
    rt.Advance(0.25f);
    // A ping-pong would stand at 0.75 here; a loop jumps back to 0 and climbs again.
    EXPECT_NEAR(obj.Position().x, 0.25f, 0.02f);
    rt.Advance(0.75f);
    EXPECT_EQ(legs.calls.size(), 2u);
}

TEST_F(TweenTest, TheCompletionRunsOnTheNamedObject) {
    GameObject& other = rt.Create("other");
    LegCounter& there = other.Add<LegCounter>();
    // Both objects carry a component with a Done operation, so the empty list on obj shows that
    // the named target takes the call instead of the moved object, not in addition to it.
    Tween::MoveTo(obj, {.x = 1.f, .time = 0.5f, .onComplete = "Done", .onCompleteTarget = &other});
    rt.Advance(1.f);
    EXPECT_EQ(there.calls.size(), 1u);
    EXPECT_TRUE(legs.calls.empty());
}

TEST_F(TweenTest, ACompletionMayReplaceItsOwnTween) {
    Tween::ScaleTo(obj, {.x = 2.f, .time = 0.5f, .ease = Ease::linear, .loop = LoopType::pingPong,
                         .onComplete = "Replace"});
    rt.Advance(0.5f);
    EXPECT_EQ(obj.LocalScale().x, 2.f);
    // Time enough for ten more legs of the first tween. Had it survived its replacement, its
    // completion would have been called again.
    rt.Advance(5.f);
    EXPECT_EQ(legs.calls.size(), 1u);  // the replacing tween has no completion
    EXPECT_EQ(Tween::Count(obj), 1);
    EXPECT_GE(obj.LocalScale().x, 2.f);  // between 2 and 3 from then on
}

TEST_F(TweenTest, PauseAndResumeTouchCurveTweensOnly) {
    Tween::MoveTo(obj, {.x = 1.f, .time = 1.f, .ease = Ease::linear});
    Tween::PunchRotation(obj, {0.f, 0.f, 20.f}, 1.f, 5, 0.7f);
    GameObject& other = rt.Create("other");
    Tween::LocalMove(other, {4.f, 0.f, 0.f}, 1.f);
    Tween::Pause(obj);
    Tween::Pause(other);
    rt.Advance(0.5f);
    EXPECT_EQ(obj.Position().x, 0.f);                // paused
    EXPECT_NE(obj.LocalEulerAngles().z, 0.f);        // the punch goes on
    // Past the middle of the way at half time, because this move slows towards its end; a linear
    // one would stand at about 2.
    EXPECT_GT(other.LocalPosition().x, 2.f);         // the local move goes on
    // The count covers curve tweens only, paused ones included: the move is counted and the
    // running punch is not.
    EXPECT_EQ(Tween::Count(obj), 1);
    Tween::Resume(obj);
    rt.Advance(0.5f);
    EXPECT_NEAR(obj.Position().x, 0.5f, 0.02f);  // picks up where it stood
    rt.Advance(0.5f);
    EXPECT_EQ(obj.Position().x, 1.f);
    EXPECT_EQ(other.LocalPosition().x, 4.f);
    EXPECT_EQ(obj.LocalEulerAngles().z, 0.f);
}

TEST_F(TweenTest, StopEndsWhereItStandsWithoutCompletion) {
    Tween::MoveTo(obj, {.x = 1.f, .time = 1.f, .ease = Ease::linear, .onComplete = "Done"});
    Tween::ScaleTo(obj, {.x = 2.f, .time = 1.f, .ease = Ease::linear});
    rt.Advance(0.5f);
    // Ends the object's curve tweens of both kinds, the move and the scale.
    Tween::Remove(obj);
    EXPECT_EQ(Tween::Count(obj), 0);
    const Vec3 stood = obj.Position();
    rt.Advance(1.f);
    EXPECT_EQ(obj.Position(), stood);
    EXPECT_TRUE(legs.calls.empty());
}

TEST_F(TweenTest, TweensOfARemovedObjectEndWithIt) {
    Tween::MoveTo(obj, {.x = 1.f, .time = 1.f, .loop = LoopType::pingPong, .onComplete = "Done"});
    Tween::Jump(obj, {1.f, 0.f, 0.f}, 1.f, 1, 1.f, false);
    // The keeper's tween is requested after the removed object's, so dropping the earlier one may
    // shift its place in the engine's list.
    GameObject& keeper = rt.Create("keeper");
    Tween::MoveTo(keeper, {.x = 1.f, .time = 1.f});
    rt.Advance(0.5f);
    rt.Remove(obj);
    // The counts are read after one more frame; the test does not ask that they drop at the moment
    // of the removal.
    rt.Frame(Runtime::kFrameTime);
    EXPECT_EQ(rt.Tweens().CurveCount(), 1);
    EXPECT_EQ(rt.Tweens().SimpleCount(), 0);
    rt.Advance(1.f);
    EXPECT_TRUE(legs.calls.empty());
    EXPECT_EQ(keeper.Position().x, 1.f);  // the survivor's index still finds its tween
    Tween::MoveTo(keeper, {.x = 0.f, .time = 1.f});
    EXPECT_EQ(Tween::Count(keeper), 1);
}

TEST_F(TweenTest, TweensOfAnInactiveObjectHoldStill) {
    Tween::MoveTo(obj, {.x = 1.f, .time = 1.f, .ease = Ease::linear});
    SpriteDisplay& sprite = obj.Add<SpriteDisplay>();
    Tween::Fade(sprite, 0.f, 1.f);
    rt.Advance(0.5f);
    obj.SetActive(false);
    const float x = obj.Position().x, a = sprite.color.a;
    // Much longer than the half second both tweens have left, so either would have finished if its
    // clock ran on.
    rt.Advance(2.f);
    EXPECT_EQ(obj.Position().x, x);
    EXPECT_EQ(sprite.color.a, a);
    obj.SetActive(true);
    rt.Advance(0.25f);
    // 0.5 s before the pause and 0.25 s after it: the inactive time is not made up for.
    EXPECT_NEAR(obj.Position().x, 0.75f, 0.02f);
    rt.Advance(0.25f);
    EXPECT_EQ(obj.Position().x, 1.f);
    EXPECT_EQ(sprite.color.a, 0.f);
}

TEST_F(TweenTest, LegsOfNoLengthEndOncePerFrame) {
    // The scale already is 1, so the distance and with it the leg time are zero. Without a limit
    // of one leg per frame, a ping-pong of such legs would turn round endlessly inside a single
    // frame.
    Tween::ScaleTo(obj, {.x = 1.f, .speed = 1.f, .loop = LoopType::pingPong, .onComplete = "Done"});
    rt.Advance(0.5f);  // returns: 30 frames, one leg each
    EXPECT_EQ(legs.calls.size(), 30u);
    // This request differs from the running ping-pong and replaces it. A distance of 1 at speed 0
    // has no finite leg time, so the tween stays alive and x must remain exactly 1 instead of
    // turning into a NaN.
    Tween::ScaleTo(obj, {.x = 2.f, .speed = 0.f, .onComplete = "Done"});  // never moves
    rt.Advance(1.f);
    EXPECT_EQ(obj.LocalScale().x, 1.f);
    EXPECT_EQ(Tween::Count(obj), 1);
}

// ---- Simple tweens ------------------------------------------------------------------------

TEST_F(TweenTest, AFadeStartsFromTheCurrentAlpha) {
    SpriteDisplay& sprite = obj.Add<SpriteDisplay>();
    sprite.color = {0.2f, 0.4f, 0.6f, 0.4f};
    Tween::Fade(sprite, 1.f, 1.f);
    rt.Advance(0.5f);
    // That is 0.85; a fade that started from zero would stand at 0.75.
    EXPECT_NEAR(sprite.color.a, 0.4f + 0.6f * 0.75f, 0.01f);  // easeOutQuad at half time
    rt.Advance(0.5f);
    EXPECT_EQ(sprite.color, (Color{0.2f, 0.4f, 0.6f, 1.f}));
}

TEST_F(TweenTest, AJumpHopsItsCountAndLandsOnItsEnd) {
    struct Case {
        bool local;
        int jumps;
        bool snapping;
        Vec3 end;  // at the start's height, so that each hop rises `power` above it
    };
    const Case cases[] = {
        {false, 1, false, {4.f, 5.f, 0.f}},
        {true, 2, false, {-2.f, 0.f, 0.f}},
        {false, 3, true, {3.f, 5.f, 0.f}},
    };
    // With the parent at height 5, a world end at y 5 and a local end at y 0 are both level with
    // the child's start.
    GameObject& parent = rt.Create("parent");
    parent.SetPosition({0.f, 5.f, 0.f});
    GameObject& child = rt.Create("child", &parent);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jumps);
        child.SetLocalPosition({0.f, 0.f, 1.f});
        // Reads the position in the space the jump works in, so that it can be compared with c.end
        // directly.
        auto where = [&] { return c.local ? child.LocalPosition() : child.Position(); };
        const float base = where().y;
        Tween::Jump(child, c.end, 2.f, c.jumps, 1.f, c.local, c.snapping);
        std::vector<float> heights{0.f};
        for (int f = 0; f < 60; ++f) {
            rt.Frame(Runtime::kFrameTime);
            heights.push_back(where().y - base);
            if (c.snapping) {
                EXPECT_EQ(where(), glm::round(where()));
            }
        }
        EXPECT_EQ(where(), c.end);
        // A snapped hop gives runs such as 0, 1, 2, 2, 1, 0, where neither 2 is higher than both
        // neighbours. Collapsing equal neighbours to one lets the strict comparison below find the
        // peak.
        heights.erase(std::unique(heights.begin(), heights.end()), heights.end());  // snapped plateaus
        int peaks = 0;
        for (size_t i = 1; i + 1 < heights.size(); ++i)
            if (heights[i] > heights[i - 1] && heights[i] > heights[i + 1]) ++peaks;
        EXPECT_EQ(peaks, c.jumps);
        EXPECT_GT(*std::max_element(heights.begin(), heights.end()), 1.9f);
    }
}

TEST_F(TweenTest, APunchSwingsAndComesBackToRest) {
    // A rest angle other than zero shows that the punch is added to the current rotation and
    // returns to it.
    obj.SetLocalEulerAngles({0.f, 0.f, 30.f});
    Tween::PunchRotation(obj, {0.f, 0.f, 20.f}, 1.f, 5, 0.7f);
    float highest = 30.f, lowest = 30.f;
    for (int f = 0; f < 60; ++f) {
        rt.Frame(Runtime::kFrameTime);
        highest = std::max(highest, obj.LocalEulerAngles().z);
        lowest = std::min(lowest, obj.LocalEulerAngles().z);
    }
    // The punch of 20 can carry the angle from 30 towards 50, so a real swing has to pass 45.
    EXPECT_GT(highest, 45.f);
    EXPECT_LT(lowest, 25.f);
    // The bound is 30 - 14 = 16, with a little slack for float rounding.
    EXPECT_GT(lowest, 30.f - 20.f * 0.7f - 1e-3f);  // swings past rest by at most the elasticity
    EXPECT_EQ(obj.LocalEulerAngles().z, 30.f);
}

}  // namespace pawlour
