// The scene completion sequence: the slide of the "next" button, the celebration that goes
// with it, the swing that follows and the press, for the generic copy, `scenefinish` and
// the activity rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/looping_tweens.h"
#include "effects/timed_effects.h"
#include "platform/components.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/tween.h"
#include "common/scene_completion.h"
#include "common/scene_finish.h"

namespace pawlour {

// Carries a row the way an activity controller does.
class RowCarrier : public Component {
    PAWLOUR_COMPONENT(RowCarrier)
public:
    // Points to one of the shared rows and does not own it. A test may replace it before calling
    // endscene.
    const CompletionVariant* row = &kGenericCompletion;
    // Passing the component itself tells the sequence whose object to call back when the slide
    // ends; NextEffect then adds the swing.
    void endscene() { PlayCompletion(*this, *row); }
    void NextEffect() { AddSwing(*row); }
    void OnClickNext() { FollowNext(*row); }
};
// Operations are looked up by these names, so NextEffect has to be registered for the end of the
// slide to reach it.
PAWLOUR_REGISTER(RowCarrier, c) {
    c.Op("endscene", &RowCarrier::endscene);
    c.Op("NextEffect", &RowCarrier::NextEffect);
    c.Op("OnClickNext", &RowCarrier::OnClickNext);
}

namespace {
// Each swing is a rightarrow component of its own, so counting the components counts the swings
// that were started.
int Swings(const GameObject& o) { return static_cast<int>(o.GetAll<rightarrow>().size()); }
bool Emitting(const char* name) { return Find(name)->Get<ParticleSystem>()->IsPlaying(); }
int Plays(const std::string& name) { return Find(name)->Get<AudioSource>()->PlayCount(); }
/// The sound objects of a numbered set that played, as "prefix" + number.
std::vector<std::string> Played(const char* prefix, int count) {
    // The list is in number order and holds a sound once however often it played, so comparing it
    // with a single name proves that no other sound of the set was used.
    std::vector<std::string> played;
    for (int i = 1; i <= count; ++i)
        if (Plays(prefix + std::to_string(i)) > 0) played.push_back(prefix + std::to_string(i));
    return played;
}
}  // namespace

// A scene with the buttons, particles and sounds that every row names.
class CompletionTest : public ::testing::Test {
protected:
    // Has to stay the first member: the references below are initialised in declaration order, and
    // Button creates their objects in this runtime.
    Runtime rt;
    GameObject& next = Button("next", {-12.f, -1.14f, -2.f});
    GameObject& nextbtn = Button("nextbtn", {12.f, 0.f, 1.f});
    GameObject& carrier = rt.Create("carrier");

    CompletionTest() {
        for (const char* name : {"subpar", "endpar"}) rt.Create(name).Add<ParticleSystem>();
        for (const char* name : {"task5", "task4"}) rt.Create(name).Add<AudioSource>();
        for (int i = 1; i <= 14; ++i) rt.Create("random" + std::to_string(i)).Add<AudioSource>();
        for (int i = 1; i <= 10; ++i) rt.Create("v" + std::to_string(i)).Add<AudioSource>();
        // Only "Selection" can be loaded, so a request for any other name is recorded but leaves
        // the scene in place.
        rt.SceneList().SetBuild({"Selection"});
    }
    GameObject& Button(const char* name, Vec3 at) {
        GameObject& o = rt.Create(name);
        o.SetPosition(at);
        return o;
    }
};

TEST_F(CompletionTest, GenericEndsceneSlidesNextThenSwings) {
    for (const char* name : {"FanEffect", "JumpEffect", "LoadingEffect", "loopJumping", "NewClass",
                             "RotateEffect", "Shake", "TreeEffect"}) {
        SCOPED_TRACE(name);
        GameObject& o = rt.Create(std::string(name) + " carrier");
        // The class is found by its registered name, which lets one loop body serve eight
        // unrelated types.
        o.Add(*ComponentClass::Find(name));
        // The previous round left the button at its target, so it goes back to the start;
        // otherwise the position check before the end of the slide would fail.
        next.SetPosition({-12.f, -1.14f, -2.f});
        rt.Frame(Runtime::kFrameTime);
        // Sounds keep their play counts from round to round, so the checks compare with the counts
        // taken before the call.
        const int swingsBefore = Swings(next);
        const int task5Before = Plays("task5");
        o.SendMessage("endscene");
        EXPECT_TRUE(Emitting("subpar"));
        EXPECT_EQ(Plays("task5"), task5Before + 1);
        // Comparing with the count of task5 works because both sounds have played equally often in
        // each earlier round.
        EXPECT_EQ(Plays("task4"), task5Before + 1);  // both in the same frame
        // Stops one frame short of the 1 s slide: the button is not there yet and no swing has
        // been added.
        rt.Advance(1.f - Runtime::kFrameTime);
        EXPECT_NE(next.Position().x, 8.91f);
        EXPECT_EQ(Swings(next), swingsBefore);
        // The last frame of the slide does both things: it puts the button exactly on its target
        // and adds the swing.
        rt.Frame(Runtime::kFrameTime);
        EXPECT_EQ(next.Position(), Vec3(8.91f, -1.14f, -2.f));
        EXPECT_EQ(Swings(next), swingsBefore + 1);
        // A swing left behind would go on moving the button during the next round's slide.
        for (rightarrow* swing : next.GetAll<rightarrow>()) next.Remove(*swing);
        rt.Remove(o);
        // Lets a frame pass after the removals before the next carrier is created.
        rt.Frame(Runtime::kFrameTime);
    }
    // Generic completion uses task4 and task5 alone; none of the numbered sounds may have played
    // in all eight rounds.
    EXPECT_TRUE(Played("random", 14).empty());
    EXPECT_TRUE(Played("v", 10).empty());
}

TEST_F(CompletionTest, TheSwingStartsAtTheSlidesEnd) {
    carrier.Add<NewClass>().endscene();
    rt.Advance(1.f);
    rt.Advance(0.5f);  // the swing's first leg: 0.2 to the left
    // The slide ends at 8.91, and 0.5 s of swing takes it to 8.91 - 0.2 = 8.71.
    EXPECT_NEAR(next.Position().x, 8.71f, 1e-4f);
    // The slide kept the button's z of -2; it is the swing that brings it to 0.
    EXPECT_EQ(next.Position().z, 0.f);
}

TEST_F(CompletionTest, TwoCallsLeaveTwoSwings) {
    NewClass& c = carrier.Add<NewClass>();
    c.endscene();
    // 1 s of slide and 1 s of swing: the first slide is over, so the second call starts a new one
    // instead of being dropped as a duplicate.
    rt.Advance(2.f);
    c.endscene();  // slides again from wherever the swing has it
    rt.Advance(1.f);
    EXPECT_EQ(next.Position().x, 8.91f);
    EXPECT_EQ(next.Position().y, -1.14f);
    // The first swing is not taken away by the second slide, so each finished slide leaves one
    // more.
    EXPECT_EQ(Swings(next), 2);
    EXPECT_EQ(Plays("task5"), 2);
}

TEST_F(CompletionTest, ASecondCallDuringTheSlideCelebratesButAddsNoSlide) {
    // The second slide request is identical to the running one, so it is dropped: the
    // sounds play again, and one swing follows the one slide.
    NewClass& c = carrier.Add<NewClass>();
    c.endscene();
    rt.Advance(0.5f);
    c.endscene();
    EXPECT_EQ(Plays("task5"), 2);
    rt.Advance(0.5f);
    EXPECT_EQ(next.Position(), Vec3(8.91f, -1.14f, -2.f));
    // A second slide started at 0.5 s would have ended at 1.5 s and added its own swing. At 2 s
    // there is still only one.
    rt.Advance(1.f);
    EXPECT_EQ(Swings(next), 1);
}

TEST_F(CompletionTest, TheCallbackReachesEveryComponentOfTheCarrier) {
    // Two carriers on one object: the slide's end adds a swing for each of them.
    carrier.Add<NewClass>();
    carrier.Add<TreeEffect>();
    // Only TreeEffect starts a slide, but the callback is sent to the whole object, so the
    // NextEffect of NewClass runs too.
    carrier.Get<TreeEffect>()->endscene();
    rt.Advance(1.f);
    EXPECT_EQ(Swings(next), 2);
}

TEST_F(CompletionTest, GenericOnClickNextAsksForTheEmptyNameAndTheSceneStays) {
    Shake& c = carrier.Add<Shake>();
    LogCapture log;
    c.OnClickNext();
    rt.Frame(Runtime::kFrameTime);
    ASSERT_FALSE(rt.SceneList().Requests().empty());
    // A request is recorded even when the build has no scene of that name.
    EXPECT_EQ(rt.SceneList().Requests().back(), "");
    EXPECT_EQ(log.Lines().size(), 1u);  // the runtime's line for a name the build lacks
    // The button belongs to the current scene, so its survival shows that the scene was not
    // replaced.
    EXPECT_FALSE(next.IsRemoved());
}

TEST_F(CompletionTest, PressingDuringTheSlideRunsOnClickNext) {
    carrier.Add<JumpEffect>();
    SpriteButton& press = next.Add<SpriteButton>();
    press.target = &carrier;
    press.operation = "OnClickNext";
    carrier.SendMessage("endscene");
    // Half of the 1 s slide: the button answers presses while it is still moving, without waiting
    // for the swing.
    rt.Advance(0.5f);
    press.Press();
    ASSERT_FALSE(rt.SceneList().Requests().empty());
    EXPECT_EQ(rt.SceneList().Requests().back(), "");
}

TEST_F(CompletionTest, ScenefinishSlidesAndSoundsButNeverSwings) {
    scenefinish& finish = carrier.Add<scenefinish>();
    carrier.SendMessage("endscene");
    EXPECT_EQ(Plays("task5"), 1);
    EXPECT_EQ(Plays("task4"), 1);
    EXPECT_FALSE(Emitting("subpar"));
    rt.Advance(1.f);
    EXPECT_EQ(next.Position(), Vec3(8.91f, -1.14f, -2.f));
    // Two more seconds would show a late swing, either as a component or as a change of position.
    rt.Advance(2.f);
    EXPECT_EQ(Swings(next), 0);
    EXPECT_EQ(next.Position(), Vec3(8.91f, -1.14f, -2.f));
    // The press handler of scenefinish asks for no scene at all, unlike the generic OnClickNext,
    // which asks for the empty name.
    finish.next();
    EXPECT_TRUE(rt.SceneList().Requests().empty());
}

TEST(CompletionRows, ActivityRowsSlideTheirButtonAndCelebrateInTheirOrder) {
    struct Case {
        const char* scene;
        const CompletionVariant& row;
        Vec2 target;
        bool jingle, voice;
    };
    const Case cases[] = {
        {"bath", kBathCompletion, {5.52f, 2.81f}, true, true},
        {"spa", kSpaCompletion, {5.5f, 2.76f}, true, true},
        {"make-up", kMakupCompletion, {5.5f, -2.44f}, false, true},
        {"dress-up", kDressupCompletion, {5.52f, 1.51f}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Runtime scene;  // a fresh scene per row, so that earlier sounds do not count
        GameObject& button = scene.Create("nextbtn");
        button.SetPosition({12.f, 0.f, 1.f});
        RowCarrier& controller = scene.Create("controller").Add<RowCarrier>();
        controller.row = &c.row;
        scene.Create("endpar").Add<ParticleSystem>();
        scene.Create("subpar").Add<ParticleSystem>();
        for (int i = 1; i <= 14; ++i) scene.Create("random" + std::to_string(i)).Add<AudioSource>();
        for (int i = 1; i <= 10; ++i) scene.Create("v" + std::to_string(i)).Add<AudioSource>();
        scene.Rng().Seed(42);
        // Copying the generator right after seeding lets the test make the same draws in advance
        // without using up any of the scene's own.
        Random expected = scene.Rng();
        // The upper bound is exclusive, so Range(1, 15) gives 1 to 14. A row without a jingle
        // makes no draw here, which leaves the first draw to its voice.
        const int r = c.jingle ? expected.Range(1, 15) : 0;  // the jingle is drawn first
        const int v = c.voice ? expected.Range(1, 11) : 0;

        controller.endscene();
        EXPECT_TRUE(Emitting("endpar"));
        // The activity rows use endpar; subpar exists in the scene only to show that it stays off.
        EXPECT_FALSE(Emitting("subpar"));
        EXPECT_EQ(Played("random", 14), c.jingle ? std::vector{"random" + std::to_string(r)} : std::vector<std::string>{});
        EXPECT_EQ(Played("v", 10), c.voice ? std::vector{"v" + std::to_string(v)} : std::vector<std::string>{});
        scene.Advance(1.f - Runtime::kFrameTime);
        EXPECT_EQ(Swings(button), 0);
        scene.Frame(Runtime::kFrameTime);
        // The row gives x and y only; the z of 1 is the button's own and must be kept.
        EXPECT_EQ(button.Position(), Vec3(c.target.x, c.target.y, 1.f));
        EXPECT_EQ(Swings(button), 1);
        // The build list is set before the press so that "Selection" is a known scene.
        scene.SceneList().SetBuild({"Selection"});
        controller.OnClickNext();
        EXPECT_EQ(scene.SceneList().Requests(), std::vector<std::string>{"Selection"});
    }
}

TEST(CompletionRows, TheDrawnSoundsStayInTheirRanges) {
    Runtime rt;
    GameObject& carrier = rt.Create("carrier");
    NewClass& component = carrier.Add<NewClass>();
    rt.Create("nextbtn");
    rt.Create("endpar").Add<ParticleSystem>();
    std::vector<AudioSource*> jingles, voices;
    // The sets reach one past each end, random0 and random15, so that a draw outside 1 to 14 would
    // be counted and not just go missing.
    for (int i = 0; i <= 15; ++i) jingles.push_back(&rt.Create("random" + std::to_string(i)).Add<AudioSource>());
    for (int i = 0; i <= 11; ++i) voices.push_back(&rt.Create("v" + std::to_string(i)).Add<AudioSource>());
    // With 400 even draws the chance of missing a given one of the 14 jingles is (13/14)^400,
    // about 1e-13, so the checks that each one played do not fail by bad luck.
    for (int i = 0; i < 400; ++i) PlayCompletion(component, kBathCompletion);
    for (int i : {0, 15}) EXPECT_EQ(jingles[static_cast<size_t>(i)]->PlayCount(), 0) << "random" << i;
    for (int i : {0, 11}) EXPECT_EQ(voices[static_cast<size_t>(i)]->PlayCount(), 0) << "v" << i;
    for (int i = 1; i <= 14; ++i) EXPECT_GT(jingles[static_cast<size_t>(i)]->PlayCount(), 0) << "random" << i;
    for (int i = 1; i <= 10; ++i) EXPECT_GT(voices[static_cast<size_t>(i)]->PlayCount(), 0) << "v" << i;
}

}  // namespace pawlour
