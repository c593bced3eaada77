// The draggable tools dg and dg1, played through pointer input in small scenes.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "interaction/dg.h"
#include "interaction/dg1.h"
#include "platform/components.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/tween.h"

namespace pawlour {

// A contact handler that uses up the tool that touches its zone, as the pet's zones do.
class UseUpZone : public Component {
    PAWLOUR_COMPONENT(UseUpZone)
public:
    // Takes the dg off while the pointer is still down and then moves the tool, so a later release
    // has nothing left to act on and must not move it again.
    void OnTriggerEnter(BoxCollider& other) override {
        GameObject& tool = other.Object();
        tool.Remove<dg>();
        tool.Remove<BoxCollider>();
        tool.SetPosition({-0.58f, 3.15f, 0.f});
    }
};
// The zone offers no named operations; the cast only keeps the unused parameter from causing a
// warning.
PAWLOUR_REGISTER(UseUpZone, c) { (void)c; }

// EnterScene creates these hints and HintsOn looks at no others, so a hint that a tool should
// switch on has to be listed here.
const char* const kHints[] = {"ind2", "ind3", "ind4", "ind5", "ind6", "indtoy1", "indtoy2", "indC1", "indC2", "closeeye"};

class DgTest : public ::testing::Test {
public:
    // Only the scenes' names matter to these tests, since the tools choose their hints by the
    // current scene. EnterScene adds the objects.
    DgTest() { rt.SceneList().SetBuild({"1bathing", "2spa", "3makeup", "4dressup"}); }

    // Loads the scene `name` with its hints (sprites off) and sound sets.
    void EnterScene(const std::string& name) {
        rt.SceneList().Load(name);
        // The frame completes the load, so the objects created below belong to the new scene and
        // not to the one being left.
        Frame();
        for (const char* hint : kHints) rt.Create(hint).Add<SpriteDisplay>().SetEnabled(false);
        for (int i = 1; i <= 7; ++i) rt.Create("tp" + std::to_string(i)).Add<AudioSource>();
        for (int i = 1; i <= 5; ++i) rt.Create("tb" + std::to_string(i)).Add<AudioSource>();
        rt.Create("showersnd").Add<AudioSource>();
    }
    // A tool with a sprite at sorting order 7 and a 2×2 collider; T is dg or dg1.
    template <class T = dg>
    GameObject& Tool(const std::string& name, const std::string& tag, Vec3 at = {0.f, 0.f, 0.f},
                     GameObject* parent = nullptr) {
        GameObject& o = rt.Create(name, parent);
        o.SetTag(tag);
        o.SetLocalPosition(at);
        o.Add<SpriteDisplay>().sortingOrder = 7;
        o.Add<BoxCollider>().size = {2.f, 2.f, 1.f};
        o.Add<T>();
        Frame();  // it starts: home and sorting order recorded
        return o;
    }
    void Frame() { rt.Frame(Runtime::kFrameTime); }
    // Press, DragTo and Release each queue one event and run one frame, so the event has been
    // handled when they return. Positions are in world units.
    void Press(Vec2 at) {
        rt.InputQueue().Push({InputEvent::Kind::Down, at});
        Frame();
    }
    void DragTo(Vec2 at) {
        rt.InputQueue().Push({InputEvent::Kind::Move, at});
        Frame();
    }
    void Release(Vec2 at) {
        rt.InputQueue().Push({InputEvent::Kind::Up, at});
        Frame();
    }
    // Plays of the sound set `prefix`1..`count`.
    int Plays(const std::string& prefix, int count) {
        // Adds up the whole set because the sound is drawn at random: a test can know how many
        // sounds played but not which.
        int plays = 0;
        for (int i = 1; i <= count; ++i) plays += rt.Find(prefix + std::to_string(i))->Get<AudioSource>()->PlayCount();
        return plays;
    }
    std::set<std::string> HintsOn() {
        std::set<std::string> on;
        for (const char* hint : kHints)
            if (rt.Find(hint)->Get<SpriteDisplay>()->Enabled()) on.insert(hint);
        return on;
    }
    static int Order(GameObject& o) { return o.Get<SpriteDisplay>()->sortingOrder; }

    Runtime rt;
};

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// ---- following the finger and going home ---------------------------------------------------

TEST_F(DgTest, APressOffCentreKeepsItsOffsetWhileDraggingAndZBecomesZero) {
    EnterScene("3makeup");
    GameObject& tool = Tool("brush", "blush", {1.f, 1.f, 3.f});
    Press({1.5f, 0.5f});  // half a unit right of and below the tool's centre
    // A held tool is drawn at order 50 until it is released.
    EXPECT_EQ(Order(tool), 50);
    ExpectNear(tool.Position(), {1.f, 1.f, 3.f});  // the press alone does not move it
    struct Step {
        Vec2 finger;
        Vec3 tool;
    };
    // The tool keeps its offset of (-0.5, 0.5) from the finger: finger (3, 2) puts it at (2.5,
    // 2.5). The last step repeats the same finger position, which would show an offset that is
    // added again at every move.
    for (const Step s : {Step{{3.f, 2.f}, {2.5f, 2.5f, 0.f}}, Step{{-2.f, -1.f}, {-2.5f, -0.5f, 0.f}},
                         Step{{-2.f, -1.f}, {-2.5f, -0.5f, 0.f}}}) {
        DragTo(s.finger);
        ExpectNear(tool.Position(), s.tool);
        EXPECT_EQ(Order(tool), 50);
    }
}

TEST_F(DgTest, ReleaseJumpsHomeInOneSecondToLocalZZeroAndRestoresTheSortingOrder) {
    EnterScene("4dressup");
    GameObject& shelf = rt.Create("shelf");
    shelf.SetLocalPosition({4.f, -1.f, 0.f});
    // With the shelf at (4, -1) the tool stands at (5, 0) in the world. The parent makes the test
    // tell local home coordinates from world ones.
    GameObject& tool = Tool("2", "hair", {1.f, 1.f, 2.f}, &shelf);  // home: local (1, 1, 2)
    EXPECT_EQ(tool.Get<dg>()->myPos, Vec3(1.f, 1.f, 2.f));
    EXPECT_EQ(tool.Get<dg>()->Sortorder, 7);
    // Pressed exactly at its centre, the tool has no offset, so the positions below are the
    // finger's own.
    Press({5.f, 0.f});
    DragTo({-3.f, 0.f});  // local (-7, 1, 0)
    Release({-3.f, 0.f});
    EXPECT_EQ(Order(tool), 7);
    // On the way the tool rises 2 above the straight line home (y = 1): one hop of height 2.
    float highest = -100.f;
    // 54 frames of 1/60 s; the highest point is sampled before each of them.
    for (int i = 0; i < 54; ++i) {  // 0.9 s
        highest = std::max(highest, tool.LocalPosition().y);
        Frame();
    }
    EXPECT_NEAR(highest, 3.f, 0.02f);
    EXPECT_GT(glm::length(tool.LocalPosition() - Vec3(1.f, 1.f, 0.f)), 0.05f);  // not home yet
    for (int i = 0; i < 6; ++i) Frame();  // 1 s
    // Home is the recorded local x and y, but z ends at 0 and not at the recorded 2.
    ExpectNear(tool.LocalPosition(), {1.f, 1.f, 0.f}, 1e-5f);
    ExpectNear(tool.Position(), {5.f, 0.f, 0.f}, 1e-5f);
}

TEST_F(DgTest, IdleCurveTweensPauseWhileHeldAndResumeAtRelease) {
    EnterScene("3makeup");
    GameObject& tool = Tool("lipstick", "lips");
    // A rotation that never ends stands for the idle motion. It changes the angle only, so
    // dragging cannot hide whether it is paused.
    Tween::RotateTo(tool, {.z = 20.f, .time = 0.5f, .ease = Ease::linear, .loop = LoopType::pingPong});
    Frame();
    Press({0.f, 0.f});
    const float held = tool.LocalEulerAngles().z;
    // Ten frames with the finger at rest, in which a running tween would have turned the tool.
    for (int i = 0; i < 10; ++i) DragTo({0.f, 0.f});
    EXPECT_FLOAT_EQ(tool.LocalEulerAngles().z, held);
    Release({0.f, 0.f});
    // One more frame after the release gives the resumed tween time to change the angle.
    Frame();
    EXPECT_NE(tool.LocalEulerAngles().z, held);
}

// ---- hints and sounds ---------------------------------------------------------------------

TEST_F(DgTest, ThePressSwitchesOnTheHintsOfItsSceneTagAndNameAndTheReleaseSwitchesThemOff) {
    struct Case {
        const char* scene;
        const char* name;
        const char* tag;
        std::set<std::string> hints;
    };
    const Case cases[] = {
        {"1bathing", "bottle", "shampo", {"ind2"}},
        {"1bathing", "sponge", "sponch", {"ind2"}},
        {"1bathing", "soap", "soap", {"ind4"}},
        {"1bathing", "duck", "toy1", {"indtoy1"}},
        {"1bathing", "boat", "toy2", {"indtoy2"}},
        {"1bathing", "towel", "towl", {"ind2"}},
        {"1bathing", "comb", "comb", {}},          // a tag that matches no row
        {"1bathing", "brush2", "Untagged", {}},    // spa names mean nothing in the bath
        {"2spa", "brush1", "Untagged", {"closeeye", "ind2"}},
        {"2spa", "brush2", "Untagged", {"closeeye", "ind5", "ind6"}},
        {"2spa", "brush3", "Untagged", {"closeeye", "ind2"}},
        {"2spa", "pimple-remover", "Untagged", {"ind4"}},
        {"2spa", "remover-opened", "Untagged", {"ind3"}},
        {"2spa", "cuecomber1", "c1", {"closeeye", "indC1"}},
        {"2spa", "cuecomber2", "c2", {"closeeye", "indC2"}},
        {"2spa", "bottle", "shampo", {}},          // bath tags mean nothing in the spa
        {"2spa", "Brush2", "Untagged", {}},        // names compare exactly
        {"3makeup", "brush2", "shampo", {}},
        {"4dressup", "brush1", "towl", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.name + " " + c.tag);
        // Each case enters its scene anew, so the hints are off and the sound counts start at 0.
        // That is why exactly one play can be expected below.
        EnterScene(c.scene);
        Tool(c.name, c.tag);
        Press({0.f, 0.f});
        EXPECT_EQ(HintsOn(), c.hints);
        // The pick-up sound does not depend on the hints: it plays once even for a tool that
        // matches no row.
        EXPECT_EQ(Plays("tp", 7), 1);
        DragTo({2.f, 1.f});
        Release({2.f, 1.f});
        EXPECT_EQ(HintsOn(), std::set<std::string>{});
        EXPECT_EQ(Plays("tb", 5), 1);
    }
}

TEST_F(DgTest, TheShowerSpraysWhileHeldInEachOfItsThreeUses) {
    for (const char* tag : {"shawer", "shawer2", "shawer3"}) {
        SCOPED_TRACE(tag);
        EnterScene("2spa");
        // Built by hand instead of with Tool, because the sprite has to be off and the children in
        // place before dg is added.
        GameObject& shower = rt.Create("shower");
        shower.SetTag(tag);
        shower.Add<SpriteDisplay>().SetEnabled(false);  // the spraying look
        shower.Add<BoxCollider>().size = {2.f, 2.f, 1.f};
        // The order of creation matters, since the tool reaches these parts by child index: the
        // idle look is child 0 and the spray is child 1.
        auto& idle = rt.Create("idle", &shower).Add<SpriteDisplay>();
        auto& spray = rt.Create("spray", &shower).Add<ParticleSystem>();
        shower.Add<dg>();
        auto& sound = *rt.Find("showersnd")->Get<AudioSource>();
        Frame();

        // The press swaps the idle look for the spraying one and starts the water and its sound;
        // the release must undo all four.
        Press({0.f, 0.f});
        EXPECT_TRUE(shower.Get<SpriteDisplay>()->Enabled());
        EXPECT_FALSE(idle.Enabled());
        EXPECT_TRUE(spray.IsPlaying());
        EXPECT_TRUE(sound.IsPlaying());
        EXPECT_EQ(HintsOn(), std::set<std::string>{"closeeye"});

        Release({0.f, 0.f});
        EXPECT_FALSE(shower.Get<SpriteDisplay>()->Enabled());
        EXPECT_TRUE(idle.Enabled());
        EXPECT_FALSE(spray.IsPlaying());
        EXPECT_FALSE(sound.IsPlaying());
        EXPECT_EQ(HintsOn(), std::set<std::string>{});
    }
}

TEST_F(DgTest, PickUpAndDropSoundsAreDrawnFromTheirWholeSets) {
    EnterScene("3makeup");
    Tool("brush", "blush");
    LogCapture log;
    // With 100 even draws a given one of the seven pick-up sounds is missed with a chance of
    // (6/7)^100, about 2e-7, and one of the five drop sounds even more rarely.
    for (int i = 0; i < 100; ++i) {
        Press({0.f, 0.f});
        Release({0.f, 0.f});
        rt.Advance(1.05f);  // back home, where the next press finds it
    }
    for (int i = 1; i <= 7; ++i) EXPECT_GT(rt.Find("tp" + std::to_string(i))->Get<AudioSource>()->PlayCount(), 0) << i;
    for (int i = 1; i <= 5; ++i) EXPECT_GT(rt.Find("tb" + std::to_string(i))->Get<AudioSource>()->PlayCount(), 0) << i;
    // The totals show that each press and each release played exactly one sound, so all 100
    // presses did hit the tool.
    EXPECT_EQ(Plays("tp", 7), 100);
    EXPECT_EQ(Plays("tb", 5), 100);
    EXPECT_TRUE(log.Lines().empty());  // no "tp8", "tb0" or other missing sound
}

TEST_F(DgTest, MissingHintsAndShowerPartsOnlyWarn) {
    // Loads the scene without EnterScene, so the hints, the sounds and the shower's children are
    // all absent.
    rt.SceneList().Load("2spa");
    Frame();
    GameObject& shower = Tool("shower", "shawer");
    LogCapture log;
    Press({0.f, 0.f});
    DragTo({1.f, 1.f});
    Release({1.f, 1.f});
    EXPECT_TRUE(log.Has("scene object \"closeeye\" not found; using a stand-in"));
    EXPECT_TRUE(log.Has("scene object \"child 1 of shower\" not found; using a stand-in"));
    EXPECT_EQ(Order(shower), 7);  // the release ran to its end
}

// ---- used up -----------------------------------------------------------------------------

TEST_F(DgTest, AToolUsedUpDuringThePressGetsNoReleaseSteps) {
    EnterScene("1bathing");
    GameObject& pet = rt.Create("pet");
    pet.SetLocalPosition({5.f, 0.f, 0.f});
    pet.Add<BoxCollider>();
    pet.Add<UseUpZone>();
    GameObject& bottle = Tool("bottle", "shampo");
    Press({0.f, 0.f});
    DragTo({5.f, 0.f});  // onto the pet: the contact comes at the next physics step
    Frame();
    Frame();
    // The contact took the dg away while the finger was still down, which is the situation the
    // release below has to cope with.
    EXPECT_EQ(bottle.Get<dg>(), nullptr);
    Release({5.f, 0.f});
    // 70 frames are longer than the 1 s jump home, so a jump started by the release would have
    // moved the bottle away by now.
    for (int i = 0; i < 70; ++i) Frame();
    ExpectNear(bottle.Position(), {-0.58f, 3.15f, 0.f});  // where the handler put it
    // The raised order, the lit hint and the missing drop sound are the traces of a press that was
    // not followed by any release step.
    EXPECT_EQ(Order(bottle), 50);
    EXPECT_EQ(HintsOn(), std::set<std::string>{"ind2"});
    EXPECT_EQ(Plays("tb", 5), 0);
}

// ---- the callback lists ----------------------------------------------------------------

TEST_F(DgTest, SubscribersHearTheEndOfEachPressDragAndReleaseUntilTheyUnsubscribe) {
    EnterScene("3makeup");
    dg& tool = *Tool("brush", "blush").Get<dg>();
    std::vector<std::string> heard;
    const auto down = tool.SubscribeActionDownEvent([&] { heard.push_back("down"); });
    const auto move = tool.SubscribeActionMoveEvent([&] { heard.push_back("move"); });
    const auto up = tool.SubscribeActionUpEvent([&] { heard.push_back("up"); });
    // Declared before the subscription because the callback captures it by reference. It is read
    // only when the callback runs, and by then it holds the real handle.
    ActionList::Handle once = 0;
    once = tool.SubscribeActionUpEvent([&] {
        // Unsubscribes from inside its own call, so the list has to cope with losing an entry
        // while it is being run.
        heard.push_back("up once");
        tool.UnsubscribeActionUpEvent(once);
    });
    Press({0.f, 0.f});
    DragTo({1.f, 0.f});
    Release({1.f, 0.f});
    // Subscribers to the same event are called in the order in which they subscribed.
    EXPECT_EQ(heard, (std::vector<std::string>{"down", "move", "up", "up once"}));
    heard.clear();
    tool.UnsubscribeActionDownEvent(down);
    tool.UnsubscribeActionMoveEvent(move);
    Press({0.f, 0.f});
    DragTo({1.f, 0.f});
    Release({1.f, 0.f});
    // The callbacks for press and drag were removed explicitly and "up once" removed itself, so
    // only the first release callback is left.
    EXPECT_EQ(heard, (std::vector<std::string>{"up"}));
    tool.UnsubscribeActionUpEvent(up);
}

// ---- dg1 ----------------------------------------------------------------------------------

TEST_F(DgTest, TheSimpleDraggableStaysWhereItIsDropped) {
    struct Case {
        const char* scene;
        const char* tag;
        std::set<std::string> hintsHeld, hintsAfter;
    };
    // This tool knows a single hint, that of the shampo tag in the bath, and the release leaves it
    // on.
    const Case cases[] = {
        {"1bathing", "shampo", {"ind2"}, {"ind2"}},
        {"1bathing", "soap", {}, {}},
        {"2spa", "shampo", {}, {}},
        {"3makeup", "shampo", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.tag);
        EnterScene(c.scene);
        // The name "brush2" would light hints in the spa if this were a dg, so the 2spa case also
        // shows that dg1 ignores names.
        GameObject& bottle = Tool<dg1>("brush2", c.tag, {1.f, 1.f, 4.f});
        Press({1.2f, 1.f});
        EXPECT_EQ(Order(bottle), 50);
        EXPECT_EQ(HintsOn(), c.hintsHeld);
        DragTo({-2.f, 3.f});
        Release({-2.f, 3.f});
        // Long enough for a jump home of 1 s to finish, if the tool made one.
        for (int i = 0; i < 70; ++i) Frame();
        // The press was 0.2 to the right of the centre, so dropping at x = -2 leaves the tool at
        // -2.2. Its z has gone from 4 to 0.
        ExpectNear(bottle.Position(), {-2.2f, 3.f, 0.f});
        EXPECT_EQ(Order(bottle), 7);
        EXPECT_EQ(HintsOn(), c.hintsAfter);
        // Unlike dg, this tool plays neither a pick-up nor a drop sound.
        EXPECT_EQ(Plays("tp", 7) + Plays("tb", 5), 0);
    }
}

}  // namespace pawlour
