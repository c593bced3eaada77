// Trigger contacts between box colliders and the 2D rigid body.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/components.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/runtime.h"

namespace pawlour {

// Writes every contact its object gets into a shared journal, as "self>other:enter".
class ContactLog : public Component {
    PAWLOUR_COMPONENT(ContactLog)
public:
    // One pointer shared by all logs, set while a PhysicsTest fixture lives and null otherwise.
    // The handlers use it unchecked, so a log may hear of contacts only during such a test.
    static std::vector<std::string>* journal;
    std::function<void(BoxCollider&)> onEnter;  // a handler, for the tests that need one
    void OnTriggerEnter(BoxCollider& other) override {
        // The line is written before the handler runs, so an enter stays on record even when the
        // handler removes one of the two colliders.
        journal->push_back(Object().Name() + ">" + other.Object().Name() + ":enter");
        if (onEnter) onEnter(other);
    }
    void OnTriggerStay(BoxCollider& other) override {
        journal->push_back(Object().Name() + ">" + other.Object().Name() + ":stay");
    }
};
std::vector<std::string>* ContactLog::journal = nullptr;
PAWLOUR_REGISTER(ContactLog, c) { (void)c; }

// Objects report into the journal through their logs, Step moves the world on, and Take hands over
// what was heard since the last Take.
class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() { ContactLog::journal = &journal; }
    ~PhysicsTest() override { ContactLog::journal = nullptr; }

    // An object at `at` with a unit box collider and a contact log, in the newest runtime.
    GameObject& Body(const std::string& name, Vec3 at, GameObject* parent = nullptr) {
        // Goes through Runtime::Current() and not through rt, so a test that builds its own
        // Runtime gets its bodies there. Such a test must then run the frames of that runtime
        // itself, since Step drives rt.
        GameObject& o = Runtime::Current().Create(name, parent);
        o.SetLocalPosition(at);
        o.Add<BoxCollider>();
        o.Add<ContactLog>();
        return o;
    }
    // One frame that holds exactly one physics step.
    void Step() { rt.Frame(Clock::fixedDeltaTime); }
    // The exchange leaves the journal empty, so each Take answers for the steps since the previous
    // one and a line is never checked twice.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }

    // Declared before rt and so destroyed after it: the vector outlives the objects whose logs
    // write into it.
    std::vector<std::string> journal;
    Runtime rt;
    using Lines = std::vector<std::string>;
};

// ---- trigger contacts ------------------------------------------------------------------

TEST_F(PhysicsTest, DraggedOntoAZoneEntersOnceStaysEveryStepAndEntersAgainAfterLeaving) {
    GameObject& zone = Body("zone", {0.f, 0.f, 0.f});
    GameObject& tool = Body("tool", {5.f, 0.f, 0.f});
    Step();
    EXPECT_TRUE(Take().empty());

    // Two unit boxes overlap when their centres are less than 1 apart on both axes. Here that is
    // 0.6 and 0.2.
    tool.SetPosition({0.6f, 0.2f, 0.f});
    Step();
    EXPECT_EQ(Take(), (Lines{"zone>tool:enter", "tool>zone:enter"}));
    for (int i = 0; i < 3; ++i) {
        // The x goes 0.6, 0.5, 0.4. Moving within the overlap must carry the contact on as a stay
        // and not begin it anew.
        tool.SetPosition({0.6f - 0.1f * static_cast<float>(i), 0.2f, 0.f});
        Step();
        EXPECT_EQ(Take(), (Lines{"zone>tool:stay", "tool>zone:stay"})) << "step " << i;
    }
    // Held still for two seconds: still a stay at every step.
    for (int i = 0; i < 100; ++i) Step();
    // Each step writes two lines, one from either side, so 100 steps make 200.
    EXPECT_EQ(Take().size(), 200u);

    // The log has no handler for leaving, so the end of a contact shows as silence. The enter
    // after the next move proves that the contact had really ended, as it would otherwise be a
    // stay.
    tool.SetPosition({3.f, 0.f, 0.f});
    Step();
    EXPECT_TRUE(Take().empty());
    tool.SetPosition({0.f, -0.5f, 0.f});
    Step();
    EXPECT_EQ(Take(), (Lines{"zone>tool:enter", "tool>zone:enter"}));
    (void)zone;
}

// Moves far smaller than a broadphase margin, size changes and turned boxes: each step's
// answer follows the boxes' true overlap.
TEST_F(PhysicsTest, EveryStepFollowsTheTrueOverlapOfTheBoxes) {
    GameObject& zone = Body("zone", {0.f, 0.f, 0.f});
    GameObject& tool = Body("tool", {3.f, 0.f, 0.f});
    Step();
    // The cases run in order on the same two boxes, so what a row expects depends on the row
    // before it: the same overlap is an enter after a gap and a stay after a touch. Moving or
    // adding a row can change its neighbours' answers.
    struct Case {
        const char* what;
        Vec3 at;
        float width;   // the tool's box
        float turn;    // degrees about z
        Lines expected;
    };
    const Lines enter{"zone>tool:enter", "tool>zone:enter"}, stay{"zone>tool:stay", "tool>zone:stay"}, none{};
    // Unturned boxes touch below a distance of 0.5 plus half the tool's width: at 1.3, width 1.8
    // reaches to 1.4 but width 1 only to 1.0. A box turned by 45 degrees shows the zone's corner a
    // flat side, 0.5 from its centre. From (1, 1) that corner is 0.71 away and missed, though the
    // bounds overlap; from (0.8, 0.8) it is 0.42 away and inside.
    const Case cases[] = {
        {"just apart", {1.01f, 0.f, 0.f}, 1.f, 0.f, none},
        {"a hair inside", {0.99f, 0.f, 0.f}, 1.f, 0.f, enter},
        {"a hair further", {0.98f, 0.f, 0.f}, 1.f, 0.f, stay},
        {"a hair out again", {1.005f, 0.f, 0.f}, 1.f, 0.f, none},
        {"and in again", {0.995f, 0.f, 0.f}, 1.f, 0.f, enter},
        {"grown while touching", {0.995f, 0.f, 0.f}, 1.4f, 0.f, stay},
        {"apart, but grown to reach", {1.3f, 0.f, 0.f}, 1.8f, 0.f, stay},
        {"shrunk away", {1.3f, 0.f, 0.f}, 1.f, 0.f, none},
        {"turned: its bounds reach, its corner does not", {1.f, 1.f, 0.f}, 1.f, 45.f, none},
        {"turned corner reaches the zone's corner", {0.8f, 0.8f, 0.f}, 1.f, 45.f, enter},
    };
    for (const Case& c : cases) {
        tool.SetPosition(c.at);
        tool.SetLocalEulerAngles({0.f, 0.f, c.turn});
        // The size is written straight into an enabled collider, with no call to announce it, so
        // the step has to pick up the new value by itself.
        tool.Get<BoxCollider>()->size.x = c.width;
        Step();
        EXPECT_EQ(Take(), c.expected) << c.what;
    }
    (void)zone;
}

TEST_F(PhysicsTest, EndingAColliderEndsItsContactWithNoFurtherCalls) {
    struct Case {
        const char* what;
        std::function<void(GameObject& tool)> end;
        std::function<void(GameObject& tool)> restore;  // empty: it cannot come back
    };
    const Case cases[] = {
        {"collider disabled", [](GameObject& t) { t.Get<BoxCollider>()->SetEnabled(false); },
         [](GameObject& t) { t.Get<BoxCollider>()->SetEnabled(true); }},
        {"object deactivated", [](GameObject& t) { t.SetActive(false); }, [](GameObject& t) { t.SetActive(true); }},
        {"collider removed", [](GameObject& t) { t.Remove<BoxCollider>(); }, nullptr},
        {"object removed", [](GameObject& t) { t.Owner().Remove(t); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new runtime for each case, because the removals leave nothing to reuse. Being the
        // newest, it is the one Body fills, and the local step drives it in place of rt.
        Runtime fresh;
        journal.clear();
        Body("zone", {0.f, 0.f, 0.f});
        GameObject& tool = Body("tool", {0.5f, 0.f, 0.f});
        auto step = [&] { fresh.Frame(Clock::fixedDeltaTime); };
        step();
        step();
        // Two steps bring the contact to its stay, so what follows ends a contact that is well
        // under way and not one just begun.
        EXPECT_EQ(Take(), (Lines{"zone>tool:enter", "tool>zone:enter", "zone>tool:stay", "tool>zone:stay"}));
        c.end(tool);
        for (int i = 0; i < 3; ++i) step();
        EXPECT_TRUE(Take().empty());
        // The removal cases leave this empty, which also keeps the tool reference from being used
        // once its object has been removed.
        if (c.restore) {
            c.restore(tool);
            step();
            // A contact that was ended does not resume: the first step after the return is an
            // enter. The zone still hears first, since the returning collider is the newer one.
            EXPECT_EQ(Take(), (Lines{"zone>tool:enter", "tool>zone:enter"}));
        }
    }
}

TEST_F(PhysicsTest, AHandlerThatUsesUpTheToolStopsTheRestOfItsContact) {
    // The zone was enabled first, so it hears of the contact first.
    GameObject& zone = Body("zone", {0.f, 0.f, 0.f});
    GameObject& tool = Body("tool", {5.f, 0.f, 0.f});
    // Takes away the other collider in the middle of the contact's delivery, after the zone has
    // been told and before the tool has.
    zone.Get<ContactLog>()->onEnter = [](BoxCollider& other) { other.Object().Remove<BoxCollider>(); };
    Step();
    tool.SetPosition({0.f, 0.f, 0.f});
    Step();
    Step();
    // One line for two steps: the tool's own enter is dropped along with the rest, and the second
    // step has no pair left to report as a stay.
    EXPECT_EQ(Take(), (Lines{"zone>tool:enter"}));
}

TEST_F(PhysicsTest, ContactsArriveInTheOrderTheCollidersWereEnabled) {
    GameObject& first = Body("first", {5.f, 0.f, 0.f});
    Body("second", {5.f, 0.f, 0.f});
    Body("zone", {0.f, 0.f, 0.f});
    // Enabling again makes "first" the newest collider of the three.
    first.Get<BoxCollider>()->SetEnabled(false);
    first.Get<BoxCollider>()->SetEnabled(true);
    for (auto* o : rt.Objects())
        if (o->Name() != "zone") o->SetPosition({0.2f, 0.f, 0.f});
    // The order of enabling is now second, zone, first. Pairs come by their older collider and
    // then by their newer one, and within a pair the older side hears first, which gives second
    // with zone, second with first, zone with first.
    Step();
    // "first" and "second" overlap each other too.
    EXPECT_EQ(Take(), (Lines{"second>zone:enter", "zone>second:enter", "second>first:enter", "first>second:enter",
                             "zone>first:enter", "first>zone:enter"}));
}

TEST_F(PhysicsTest, TheBoxFollowsItsObjectsPlaceTurnAndScale) {
    struct Case {
        const char* what;
        Vec3 position, euler, scale;
        Vec3 size;
        bool touches;
    };
    // The zone is the unit box at the origin.
    const Case cases[] = {
        {"apart", {1.2f, 0.f, 0.f}, {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}, {1.f, 1.f, 1.f}, false},
        {"overlapping", {0.9f, 0.f, 0.f}, {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}, {1.f, 1.f, 1.f}, true},
        {"scaled up to reach", {1.2f, 0.f, 0.f}, {0.f, 0.f, 0.f}, {2.f, 1.f, 1.f}, {1.f, 1.f, 1.f}, true},
        {"thin stick lying flat", {0.f, 1.2f, 0.f}, {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}, {2.f, 0.1f, 1.f}, false},
        {"thin stick turned upright", {0.f, 1.2f, 0.f}, {0.f, 0.f, 90.f}, {1.f, 1.f, 1.f}, {2.f, 0.1f, 1.f}, true},
        {"turned box corner off a corner", {1.05f, 1.05f, 0.f}, {0.f, 0.f, 45.f}, {1.f, 1.f, 1.f},
         {1.f, 1.f, 1.f}, false},
        {"scaled to nothing", {0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, {1.f, 1.f, 1.f}, false},
    };
    // Half extents decide most rows. Scale 2 makes the half width 1, so 1.2 is within 1 + 0.5. The
    // stick reaches 0.05 up when flat and 1 when upright, against a gap of 0.7 above the zone. The
    // turned box is 0.78 from the zone's corner, past its flat side at 0.5. A box scaled to zero
    // touches nothing, even at the zone's centre.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Runtime fresh;
        journal.clear();
        Body("zone", {0.f, 0.f, 0.f});
        GameObject& tool = Body("tool", c.position);
        tool.SetLocalEulerAngles(c.euler);
        tool.SetLocalScale(c.scale);
        tool.Get<BoxCollider>()->size = c.size;
        fresh.Frame(Clock::fixedDeltaTime);
        EXPECT_EQ(!Take().empty(), c.touches);
    }
}

TEST_F(PhysicsTest, ACollidersOffsetAndItsParentsTransformPlaceIt) {
    Body("zone", {0.f, 0.f, 0.f});
    // Made without Body, so the parent has no collider or log and serves only to carry the tip.
    GameObject& tool = rt.Create("tool");
    tool.SetLocalPosition({4.f, 0.f, 0.f});
    GameObject& tip = Body("tip", {1.f, 0.f, 0.f}, &tool);
    Step();
    EXPECT_TRUE(Take().empty());
    // The tool turned half round: its tip points back at the zone.
    tool.SetLocalEulerAngles({0.f, 0.f, 180.f});
    // Half a turn takes the tip's local x of 1 to -1, so it stands at 1.8 - 1 = 0.8, within reach
    // of the zone.
    tool.SetLocalPosition({1.8f, 0.f, 0.f});
    Step();
    EXPECT_EQ(Take(), (Lines{"zone>tip:enter", "tip>zone:enter"}));
    // The offset counts in the tip's own axes: 1 - 5 = -4 along the tool, which the half turn
    // makes +4, added to the tool's 1.8.
    tip.Get<BoxCollider>()->offset = {-5.f, 0.f, 0.f};  // turned with the tool: x = 5.8
    Step();
    EXPECT_TRUE(Take().empty());
}

TEST_F(PhysicsTest, AToolDoesNotTouchItsOwnTip) {
    // The boxes here overlap, so distance cannot explain a missing contact, only the colliders'
    // kinship: the same object, or parent and child.
    GameObject& tool = Body("tool", {0.f, 0.f, 0.f});
    Body("tip", {0.2f, 0.f, 0.f}, &tool);
    Body("grip", {0.f, 0.f, 0.f}, &tool);
    tool.Add<BoxCollider>();  // a second collider on the same object
    Step();
    Step();
    // Only the tip and the grip, siblings, meet.
    EXPECT_EQ(Take(), (Lines{"tip>grip:enter", "grip>tip:enter", "tip>grip:stay", "grip>tip:stay"}));
}

// A collider that is no trigger takes no part in contacts, though a press still finds it.
TEST_F(PhysicsTest, AColliderThatIsNoTriggerGetsNoContactsButIsPressed) {
    Body("zone", {0.f, 0.f, 0.f});
    GameObject& balloon = Body("balloon", {0.2f, 0.f, 0.f});
    BoxCollider& box = *balloon.Get<BoxCollider>();
    box.isTrigger = false;
    box.SetEnabled(false);
    box.SetEnabled(true);  // read when it is enabled
    Step();
    Step();
    EXPECT_TRUE(Take().empty());
    // The balloon's box spans -0.3 to 0.7 in x, so the point is well within it, while the zone's
    // box ends at 0.5.
    EXPECT_EQ(Input::TopmostAt({0.5f, 0.f}), &balloon);
}

TEST_F(PhysicsTest, TimeScaleZeroStopsTheSteps) {
    Body("zone", {0.f, 0.f, 0.f});
    Body("tool", {0.f, 0.f, 0.f});
    rt.Time().timeScale = 0.f;
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_TRUE(Take().empty());
    rt.Time().timeScale = 1.f;
    // A single enter and no stay: the ten frozen frames are not made up for when time runs again.
    Step();
    EXPECT_EQ(Take(), (Lines{"zone>tool:enter", "tool>zone:enter"}));
}

// ---- the 2D rigid body -----------------------------------------------------------------

class RigidbodyTest : public ::testing::Test {
protected:
    // Drag is switched off so that the expected rates follow from torque alone; the drag test sets
    // its own value. The initialisers build on each other, so rt, spinner and body must stay
    // declared in this order.
    RigidbodyTest() : spinner(rt.Create("spinner")), body(spinner.Add<Rigidbody2D>()) { body.angularDrag = 0.f; }
    void Step() { rt.Frame(Clock::fixedDeltaTime); }

    Runtime rt;
    GameObject& spinner;
    Rigidbody2D& body;
};

TEST_F(RigidbodyTest, TorqueForOneStepChangesTheTurnRateByTorqueTimesStepOverInertia) {
    struct Case {
        float torque, inertia;
    };
    for (const Case c : {Case{45.f, 1.f}, Case{4000.f, 2.5f}, Case{-318.f, 0.5f}}) {
        SCOPED_TRACE(c.torque);
        // The body is shared by the cases, so the rate left by the one before must be cleared
        // first.
        body.angularVelocity = 0.f;
        body.inertia = c.inertia;
        body.AddTorque(c.torque, Rigidbody2D::ForceMode::Force);
        Step();
        // With fifty steps to the second, a torque of 4000 on an inertia of 2.5 gives 4000 * 0.02
        // / 2.5 = 32 degrees per second.
        EXPECT_NEAR(body.angularVelocity, c.torque * Clock::fixedDeltaTime / c.inertia, 1e-3f);
        EXPECT_FLOAT_EQ(body.PendingTorque(), 0.f);
        // The torque acted once: the next step keeps the rate.
        const float rate = body.angularVelocity;
        Step();
        EXPECT_NEAR(body.angularVelocity, rate, 1e-3f);
    }
}

TEST_F(RigidbodyTest, TurnRateSetIsReadBackAndTurnsTheObject) {
    spinner.SetLocalEulerAngles({0.f, 0.f, 30.f});
    body.angularVelocity = 90.f;
    for (int i = 0; i < 50; ++i) Step();  // one second
    EXPECT_NEAR(body.angularVelocity, 90.f, 1e-3f);
    EXPECT_NEAR(spinner.LocalEulerAngles().z, 120.f, 1e-2f);
}

TEST_F(RigidbodyTest, AngularDragSlowsTheTurnAtEveryStep) {
    body.angularDrag = 0.5f;
    body.angularVelocity = 100.f;
    Step();
    // The drag divides the rate and is not subtracted from it: 100 / 1.01 is about 99.01, where
    // taking off one percent would give 99. The tolerance is fine enough to tell the two apart.
    EXPECT_NEAR(body.angularVelocity, 100.f / (1.f + Clock::fixedDeltaTime * 0.5f), 1e-3f);
}

TEST_F(RigidbodyTest, TimeScaleZeroFreezesIt) {
    body.angularVelocity = 200.f;
    Step();
    const float angle = spinner.LocalEulerAngles().z;
    rt.Time().timeScale = 0.f;
    // Added while time stands still, so no step uses it up: it has to wait as pending torque and
    // leave the rate at 200.
    body.AddTorque(500.f);
    for (int i = 0; i < 20; ++i) Step();
    EXPECT_FLOAT_EQ(spinner.LocalEulerAngles().z, angle);
    EXPECT_FLOAT_EQ(body.angularVelocity, 200.f);
    EXPECT_FLOAT_EQ(body.PendingTorque(), 500.f);
}

}  // namespace pawlour
