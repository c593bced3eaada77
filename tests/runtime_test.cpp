// The runtime core: lifecycle order, removals, timed sequences, operations by name,
// scheduled operations, scene loads, time and the shared random generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "interaction/game_manager.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace pawlour {

// A component that writes every hook it receives into a shared journal.
class Probe : public Component {
    PAWLOUR_COMPONENT(Probe)
public:
    // Static because hooks run inside Add and again while a runtime is being destroyed, when no
    // test could hand a probe its own pointer. It is not owned: whoever sets it must set it back
    // to null before the vector goes.
    static std::vector<std::string>* journal;
    static std::string nextLabel;  // the label a new probe takes: Awake runs inside Add
    // Copied from nextLabel at construction, so a later change of nextLabel does not rename a
    // probe that already exists.
    std::string label = nextLabel;
    int pokes = 0;
    int lastArg = 0;
    // Entries have the form "label:what". The tests match on the whole entry, on the start
    // ("p:count") or on the end (":fixed"), so a change of format has to be made in them too.
    void Note(const std::string& what) {
        if (journal) journal->push_back(label + ":" + what);  // none while the fixture ends
    }
    void Awake() override { Note("awake"); }
    void OnEnable() override { Note("enable"); }
    void Start() override { Note("start"); }
    void Update() override { Note("update"); }
    void FixedUpdate() override { Note("fixed"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    // The operations from here to Touch take nothing, an int, a float, a string and an object
    // pointer, one for each kind of argument the tests send by name. They keep what they got in
    // fields instead of writing to the journal.
    void Poke() { ++pokes; }
    void PokeWith(int n) { lastArg = n; }
    void Scale(float f) { lastFloat = f; }
    void Say(std::string text) { lastText = std::move(text); }
    void Touch(GameObject* o) { lastObject = o; }
    float lastFloat = 0.f;
    std::string lastText;
    GameObject* lastObject = nullptr;
    void Tick() { Note("tick"); }
    // Notes first and waits after, so count1 is written as soon as the sequence starts and count2
    // one scaled second later. The loop has no exit: the sequence ends only when it is stopped or
    // its owner goes.
    Sequence Count() {
        for (int i = 1;; ++i) {
            Note("count" + std::to_string(i));
            co_await Wait(1.f);
        }
    }
};
std::vector<std::string>* Probe::journal = nullptr;
std::string Probe::nextLabel;

// The strings are the names that SendMessage, Invoke and StartSequence are given in the tests.
// Lifecycle hooks are not listed, since they are virtual functions and not called by name.
PAWLOUR_REGISTER(Probe, c) {
    c.Op("Poke", &Probe::Poke);
    c.Op("PokeWith", &Probe::PokeWith);
    c.Op("Scale", &Probe::Scale);
    c.Op("Say", &Probe::Say);
    c.Op("Touch", &Probe::Touch);
    c.Op("Tick", &Probe::Tick);
    c.Op("Count", &Probe::Count);
}

// A second class with the same operation name, to see an invocation reach both.
class OtherProbe : public Component {
    PAWLOUR_COMPONENT(OtherProbe)
public:
    int pokes = 0;
    void Poke() { ++pokes; }
};
PAWLOUR_REGISTER(OtherProbe, c) { c.Op("Poke", &OtherProbe::Poke); }

// A hook inherited from a game base class: the frame loop must still find it.
class CountingBase : public Component {
public:
    int updates = 0, steps = 0;
    void Update() override { ++updates; }
    void FixedUpdate() override { ++steps; }
};
// Declares no hook of its own, so its counters move only if the loop calls the overrides it gets
// from CountingBase, which is itself not registered.
class InheritsHooks : public CountingBase {
    PAWLOUR_COMPONENT(InheritsHooks)
};
// No operation is registered; the cast only keeps the unused parameter from raising a warning.
PAWLOUR_REGISTER(InheritsHooks, c) { (void)c; }

class RuntimeTest : public ::testing::Test {
protected:
    RuntimeTest() { Probe::journal = &journal; }
    // Runs before the members are destroyed, so the hooks that probes still receive while rt goes
    // are dropped. Without the reset the static would keep pointing at a dead vector, and a probe
    // in a later test with another fixture would write through it.
    ~RuntimeTest() override { Probe::journal = nullptr; }

    Probe& AddProbe(GameObject& o, const std::string& label) {
        // Has to come before Add: on an active object Awake runs inside it, and a label set on the
        // returned probe would be too late for the "awake" entry.
        Probe::nextLabel = label;
        return o.Add<Probe>();
    }
    // The journal so far without the physics steps, which fall on some frames only.
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        // The exchange leaves the journal empty, so each call gives only what came since the last
        // one, and a bare Take() discards the entries so far. Physics entries are lost here, not
        // kept back, which is why tests that count steps read the journal directly.
        for (auto& s : std::exchange(journal, {}))
            if (!s.ends_with(":fixed")) taken.push_back(s);
        return taken;
    }

    std::vector<std::string> journal;
    Runtime rt;
};

// ---- lifecycle ------------------------------------------------------------------------

TEST_F(RuntimeTest, ObjectsLoadedTogetherWakeThenStartThenUpdate) {
    auto& a = rt.Create("A");
    auto& b = rt.Create("B", &a);
    // Components added while building a scene wake at once, in order; they all start
    // before the first every-frame hook runs.
    AddProbe(a, "a");
    AddProbe(b, "b");
    // One frame covers both phases. If each component started and updated in turn, "a:update"
    // would come before "b:start" and the comparison would fail.
    rt.Frame(Runtime::kFrameTime);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:awake", "a:enable", "b:awake", "b:enable", "a:start", "b:start",
                                                "a:update", "b:update"}));
}

TEST_F(RuntimeTest, HooksInheritedFromABaseClassRun) {
    auto& c = rt.Create("A").Add<InheritsHooks>();
    rt.Advance(0.1f);  // 6 frames, 5 physics steps
    // Exact counts, not lower bounds: a hook called through both the base and the derived class
    // would give 12 and 10.
    EXPECT_EQ(c.updates, 6);
    EXPECT_EQ(c.steps, 5);
}

TEST_F(RuntimeTest, ComponentAddedAtRunTimeStartsBeforeItsFirstFrame) {
    auto& a = rt.Create("A");
    // This frame runs before the probe exists, so the object is already part of a running game
    // when the component arrives. Waking then happens inside Add, while Start waits for the next
    // frame.
    rt.Frame(Runtime::kFrameTime);
    AddProbe(a, "late");
    EXPECT_EQ(Take(), (std::vector<std::string>{"late:awake", "late:enable"}));
    rt.Frame(Runtime::kFrameTime);
    EXPECT_EQ(Take(), (std::vector<std::string>{"late:start", "late:update"}));
}

TEST_F(RuntimeTest, ComponentOnInactiveObjectWakesWhenShown) {
    auto& a = rt.Create("A");
    a.SetActive(false);
    AddProbe(a, "p");
    rt.Frame(Runtime::kFrameTime);
    EXPECT_TRUE(Take().empty());
    // The journal is next read after a frame, so the test fixes the order of the four hooks but
    // not whether the wake runs inside SetActive or in the frame.
    a.SetActive(true);
    rt.Frame(Runtime::kFrameTime);
    EXPECT_EQ(Take(), (std::vector<std::string>{"p:awake", "p:enable", "p:start", "p:update"}));
    a.SetActive(false);
    // No frame runs between hiding and this check: the disable hook is called from within
    // SetActive(false).
    EXPECT_EQ(Take(), (std::vector<std::string>{"p:disable"}));
}

TEST_F(RuntimeTest, HidingAParentHidesItsChildren) {
    auto& parent = rt.Create("Parent");
    auto& child = rt.Create("Child", &parent);
    AddProbe(child, "c");
    rt.Frame(Runtime::kFrameTime);
    Take();
    parent.SetActive(false);
    // Hiding a parent leaves the child's own flag alone and changes only the combined answer. Code
    // that asks whether something can be seen or runs needs ActiveInHierarchy.
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    rt.Frame(Runtime::kFrameTime);
    EXPECT_EQ(Take(), (std::vector<std::string>{"c:disable"}));
}

TEST_F(RuntimeTest, RemovalTakesEffectAtTheEndOfTheFrame) {
    auto& a = rt.Create("A");
    auto& p = AddProbe(a, "p");
    rt.Frame(Runtime::kFrameTime);
    Take();
    a.Remove(p);
    EXPECT_EQ(a.Get<Probe>(), nullptr);  // gone for the game at once
    EXPECT_EQ(a.Components().size(), 1u);  // still held until the frame ends
    // Remove itself calls no hook. The disable and destroy entries come with the next frame, and
    // that frame gives the probe no update before them.
    EXPECT_TRUE(Take().empty());
    rt.Frame(Runtime::kFrameTime);
    EXPECT_EQ(Take(), (std::vector<std::string>{"p:disable", "p:destroy"}));
    EXPECT_TRUE(a.Components().empty());
}

TEST_F(RuntimeTest, RemovedObjectIsNotFoundAndGetsNoHooks) {
    auto& a = rt.Create("Toy");
    AddProbe(a, "p");
    rt.Frame(Runtime::kFrameTime);
    Take();
    rt.Remove(a);
    EXPECT_EQ(rt.Find("Toy"), nullptr);
    rt.Frame(Runtime::kFrameTime);
    EXPECT_EQ(Take(), (std::vector<std::string>{"p:disable", "p:destroy"}));
}

TEST_F(RuntimeTest, FindIsExactCaseSensitiveAndFollowsRenames) {
    auto& a = rt.Create("ind2");
    EXPECT_EQ(rt.Find("ind2"), &a);
    EXPECT_EQ(rt.Find("Ind2"), nullptr);
    // The old name must stop matching and the new one start at once, as no frame runs between the
    // rename and the lookups.
    a.SetName("ind4");
    EXPECT_EQ(rt.Find("ind2"), nullptr);
    EXPECT_EQ(rt.Find("ind4"), &a);
}

// Many names sharing the index's table, objects of one name in numbers, renames and
// removals in a random order: every name finds exactly its objects, in the order they took
// the name, and a removed or renamed object is never found under its old name.
TEST_F(RuntimeTest, FindAllFollowsCreationsRenamesAndRemovalsOfManyNames) {
    // A fixed seed, with plain remainders instead of a standard distribution: the engine's output
    // is laid down by the standard, so a failure comes back with the same steps everywhere.
    std::mt19937 draw(7);
    // Only 300 names for about 1500 creations (two of the four values of op create), so several
    // objects share a name.
    auto nameOf = [&] { return "n" + std::to_string(draw() % 300); };
    // The model the runtime is compared with: for each name its live objects, in the order they
    // took that name. An entry for a name that was not used is made empty by the lookup itself.
    std::map<std::string, std::vector<GameObject*>> expected;
    std::vector<GameObject*> live;
    auto forget = [&](GameObject* o) {
        std::erase(expected[o->Name()], o);
        std::erase(live, o);
    };
    for (int step = 0; step < 3000; ++step) {
        const unsigned op = draw() % 4;
        // The test for an empty list also guards the branches below, where a remainder by
        // live.size() would otherwise divide by zero.
        if (op <= 1 || live.empty()) {
            GameObject& o = rt.Create(nameOf());
            expected[o.Name()].push_back(&o);
            live.push_back(&o);
        } else if (op == 2) {
            GameObject* o = live[draw() % live.size()];
            // The model is keyed by the current name, so the object has to leave its old list
            // before SetName. It then joins the back of the new list, even when the name drawn is
            // the one it had.
            std::erase(expected[o->Name()], o);
            o->SetName(nameOf());
            expected[o->Name()].push_back(o);
        } else {
            GameObject* o = live[draw() % live.size()];
            // Comes before Remove because it reads the object's name, and so that no later step
            // can draw a removed object.
            forget(o);
            rt.Remove(*o);
            // Frames run after some removals only, so removed objects pile up between them.
            // Lookups must skip those still waiting for the end of a frame as well as those
            // already dealt with.
            if (step % 7 == 0) rt.Frame(Runtime::kFrameTime);
        }
    }
    for (int i = 0; i < 300; ++i) {
        const std::string name = "n" + std::to_string(i);
        ASSERT_EQ(rt.FindAll(name), expected[name]) << name;
        EXPECT_EQ(rt.Find(name), expected[name].empty() ? nullptr : expected[name].front()) << name;
    }
}

TEST_F(RuntimeTest, MissingObjectGivesAStandInAndAWarning) {
    LogCapture log;
    GameObject& missing = FindOrStandIn("nothing");
    missing.SetActive(true);
    missing.Add<Probe>();
    rt.Frame(Runtime::kFrameTime);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(log.Lines().size(), 1u);
}

// ---- operations by name ---------------------------------------------------------------

TEST_F(RuntimeTest, OperationByNameReachesEveryComponentThatHasIt) {
    auto& a = rt.Create("A");
    auto& p = AddProbe(a, "p");
    auto& q = a.Add<OtherProbe>();
    a.SendMessage("Poke");
    EXPECT_EQ(p.pokes, 1);
    EXPECT_EQ(q.pokes, 1);
    // Each argument has exactly the type its operation declares, hence the explicit std::string.
    // OtherProbe has none of these four operations and is passed over.
    a.SendMessage("PokeWith", 7);
    a.SendMessage("Scale", 0.5f);
    a.SendMessage("Say", std::string("hello"));
    a.SendMessage("Touch", &a);
    EXPECT_EQ(p.lastArg, 7);
    EXPECT_EQ(p.lastFloat, 0.5f);
    EXPECT_EQ(p.lastText, "hello");
    EXPECT_EQ(p.lastObject, &a);
}

TEST_F(RuntimeTest, OperationWithTheWrongArgumentIsSkippedWithAWarning) {
    LogCapture log;
    auto& a = rt.Create("A");
    auto& p = AddProbe(a, "p");
    a.SendMessage("PokeWith");        // needs an int
    a.SendMessage("Poke", 3);         // takes none
    a.SendMessage("NoSuchOperation");  // nobody has it: a warning says so
    EXPECT_EQ(p.pokes, 0);
    EXPECT_EQ(p.lastArg, 0);
    // The whole log is compared, so each call gives one line, in call order. An operation that
    // exists but takes another argument does not also count as unanswered.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "Probe.PokeWith on \"A\" takes another argument; not called",
                               "Probe.Poke on \"A\" takes another argument; not called",
                               "no component of \"A\" answers the operation \"NoSuchOperation\"",
                           }));
}

// ---- timed sequences ------------------------------------------------------------------

class Waiter : public Component {
    PAWLOUR_COMPONENT(Waiter)
public:
    // Its size tells the state: 1 while the sequence waits, 2 once it has run to its end.
    std::vector<std::string> steps;
    bool ready = false;
    // The kind picks the wait; a number without a case would go straight on to "end" without
    // waiting.
    Sequence Run(int kind) {
        steps.push_back("begin");
        switch (kind) {
            case 0: co_await Wait(1.f); break;
            case 1: co_await WaitRealtime(1.f); break;
            case 2: co_await NextFrame(); break;
            case 3: co_await EndOfFrame(); break;
            case 4: co_await WaitUntil([this] { return ready; }); break;
        }
        steps.push_back("end");
    }
};
PAWLOUR_REGISTER(Waiter, c) { c.Op("Run", &Waiter::Run); }

TEST_F(RuntimeTest, EachWaitResumesWhenItsConditionHolds) {
    struct Case {
        int kind;
        const char* name;
        int framesBefore;  // frames that pass with the sequence still waiting
    };
    // At 60 frames a second, one second is 60 frames: 59 pass with the sequence still waiting and
    // the 60th resumes it. A next-frame wait resumes in the first. The end-of-frame and condition
    // waits need more than a count and have tests of their own.
    const Case cases[] = {
        {0, "scaled 1 s", 59},
        {1, "real 1 s", 59},
        {2, "next frame", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& w = rt.Create(c.name).Add<Waiter>();
        w.StartSequence(w.Run(c.kind));
        EXPECT_EQ(w.steps, std::vector<std::string>{"begin"});  // ran at once to its wait
        for (int i = 0; i < c.framesBefore; ++i) rt.Frame(Runtime::kFrameTime);
        EXPECT_EQ(w.steps.size(), 1u);
        rt.Frame(Runtime::kFrameTime);
        EXPECT_EQ(w.steps.size(), 2u);
    }
}

// Ends the frame's end-of-frame waits: a tween on this frame has already run then.
class EndOfFrameWatcher : public Component {
    PAWLOUR_COMPONENT(EndOfFrameWatcher)
public:
    Waiter* waiter = nullptr;
    bool sawEndBeforeUpdate = false;
    void Update() override {
        if (waiter && waiter->steps.size() == 2) sawEndBeforeUpdate = true;
    }
};
PAWLOUR_REGISTER(EndOfFrameWatcher, c) { (void)c; }

TEST_F(RuntimeTest, EndOfFrameWaitResumesAfterTheFrameHooksOfTheSameFrame) {
    auto& o = rt.Create("o");
    auto& w = o.Add<Waiter>();
    auto& watch = o.Add<EndOfFrameWatcher>();
    watch.waiter = &w;
    rt.Frame(Runtime::kFrameTime);
    w.StartSequence(w.Run(3));
    // Exactly one frame may run after the start. In it Update must still find one step, and the
    // second is added afterwards. In a further frame Update would find two steps and set the flag
    // even though the order was right.
    rt.Frame(Runtime::kFrameTime);
    EXPECT_EQ(w.steps.size(), 2u);
    EXPECT_FALSE(watch.sawEndBeforeUpdate);
}

TEST_F(RuntimeTest, ConditionWaitIsTestedEveryFrame) {
    auto& w = rt.Create("o").Add<Waiter>();
    w.StartSequence(w.Run(4));
    rt.Advance(2.f);
    EXPECT_EQ(w.steps.size(), 1u);
    w.ready = true;
    rt.Frame(Runtime::kFrameTime);
    EXPECT_EQ(w.steps.size(), 2u);
}

TEST_F(RuntimeTest, TimeScaleZeroFreezesScaledWaitsAndStepsButNotRealTime) {
    auto& o = rt.Create("o");
    auto& scaled = o.Add<Waiter>();
    auto& real = o.Add<Waiter>();
    AddProbe(o, "p");
    rt.Frame(Runtime::kFrameTime);
    Take();
    scaled.StartSequence(scaled.Run(0));
    real.StartSequence(real.Run(1));
    rt.Time().timeScale = 0.f;
    // Advance keeps running frames at time scale 0: the real one-second wait ends within these two
    // seconds, while the scaled one has made no headway.
    rt.Advance(2.f);
    EXPECT_EQ(scaled.steps.size(), 1u);
    EXPECT_EQ(real.steps.size(), 2u);
    // Counted on the journal itself, because Take would have thrown the physics entries away.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "p:fixed"), 0);
    rt.Time().timeScale = 1.f;
    rt.Advance(1.f);
    EXPECT_EQ(scaled.steps.size(), 2u);
}

TEST_F(RuntimeTest, PhysicsStepsCountScaledTime) {
    AddProbe(rt.Create("o"), "p");
    rt.Advance(1.f);  // 60 frames of 1/60 s: 50 steps of 0.02 s
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "p:fixed"), 50);
}

TEST_F(RuntimeTest, SequenceStoppedByNameRunsNoFurtherStep) {
    auto& a = rt.Create("A");
    auto& p = AddProbe(a, "p");
    rt.Frame(Runtime::kFrameTime);
    p.StartSequence("Count");
    rt.Advance(1.f);
    p.StopSequence("Count");
    rt.Advance(3.f);
    const auto counts = std::count_if(journal.begin(), journal.end(),
                                      [](const std::string& s) { return s.starts_with("p:count"); });
    // count1 comes at the start and count2 after the first second. Left running, the sequence
    // would have reached count5 by the end of the three seconds that follow the stop.
    EXPECT_EQ(counts, 2);
}

TEST_F(RuntimeTest, SequenceEndsWithItsOwner) {
    enum class Ending { Deactivate, RemoveObject, RemoveComponent, Unload };
    for (Ending ending : {Ending::Deactivate, Ending::RemoveObject, Ending::RemoveComponent, Ending::Unload}) {
        SCOPED_TRACE(static_cast<int>(ending));
        // A runtime for each ending, so that nothing left by one case can hide a failure in the
        // next. Its probes still write to the fixture's journal, as the pointer is static.
        Runtime local;
        local.SceneList().SetBuild({"Here", "There"});
        local.SceneList().SetBuilder([](Runtime&, const std::string&) { return std::nullopt; });
        auto& o = local.Create("owner");
        Probe::nextLabel = "p";
        auto& p = o.Add<Probe>();
        local.Frame(Runtime::kFrameTime);
        p.StartSequence("Count");
        // Stops halfway through the first wait: count1 is written and then cleared, and count2
        // would be due half a second later, well inside the three seconds that follow the ending.
        local.Advance(0.5f);
        journal.clear();
        switch (ending) {
            case Ending::Deactivate: o.SetActive(false); break;
            case Ending::RemoveObject: local.Remove(o); break;
            case Ending::RemoveComponent: o.Remove(p); break;
            case Ending::Unload: local.SceneList().Load("There"); break;
        }
        local.Advance(3.f);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "p:count2"), 0);
        // Silence alone could mean a sequence that is held but never resumed; the count shows that
        // the runtime has let go of it.
        EXPECT_EQ(local.Sequences().Count(), 0);
    }
}

// A sequence that hides its own object keeps its frame until it next waits.
class SelfHider : public Component {
    PAWLOUR_COMPONENT(SelfHider)
public:
    int steps = 0;
    Sequence Run() {
        ++steps;
        // Deactivating ends the sequences of the object, this one included, while its code is
        // still running. The runtime therefore has to let the step reach its next wait before it
        // drops the sequence.
        Object().SetActive(false);
        ++steps;  // still runs: the step in progress is finished
        co_await Wait(0.1f);
        ++steps;  // never runs
    }
};
PAWLOUR_REGISTER(SelfHider, c) { (void)c; }

TEST_F(RuntimeTest, SequenceThatHidesItsOwnObjectFinishesOnlyItsStep) {
    auto& h = rt.Create("o").Add<SelfHider>();
    h.StartSequence(h.Run());
    rt.Advance(1.f);
    EXPECT_EQ(h.steps, 2);
    EXPECT_EQ(rt.Sequences().Count(), 0);
}

// A sequence that keeps working on an object that was removed in the meantime.
class LateToucher : public Component {
    PAWLOUR_COMPONENT(LateToucher)
public:
    // A plain pointer that nothing clears when the object is removed, so the sequence goes on
    // calling through it.
    GameObject* victim = nullptr;
    bool done = false;
    Sequence Run() {
        co_await Wait(1.f);
        victim->SetActive(true);
        victim->SetLocalPosition({1.f, 2.f, 0.f});
        victim->SendMessage("Poke");
        done = true;
    }
};
PAWLOUR_REGISTER(LateToucher, c) { (void)c; }

TEST_F(RuntimeTest, RemovedObjectInASequencesWayIsHarmless) {
    auto& victim = rt.Create("Victim");
    auto& p = AddProbe(victim, "v");
    auto& t = rt.Create("Toucher").Add<LateToucher>();
    t.victim = &victim;
    t.StartSequence(t.Run());
    rt.Frame(Runtime::kFrameTime);
    rt.Remove(victim);
    // The removal is completed at the end of the first of these frames, long before the one-second
    // wait is over, so the sequence touches an object that is fully removed. The checks below read
    // the victim and its probe through old references, so their memory has to last at least this
    // long.
    rt.Advance(2.f);
    EXPECT_TRUE(t.done);
    EXPECT_FALSE(victim.ActiveInHierarchy());  // stays removed
    EXPECT_EQ(p.pokes, 0);                     // its components get nothing
    EXPECT_EQ(rt.Find("Victim"), nullptr);
}

// A condition that ends its own sequence while it is being tested.
class SelfStopper : public Component {
    PAWLOUR_COMPONENT(SelfStopper)
public:
    bool after = false;
    Sequence Run() {
        // The string lives in the sequence's own frame. The condition reads it after
        // StopAllSequences, which works only if that frame is kept until the condition has
        // returned.
        const std::string word = "still here, longer than a short string";
        const std::string* kept = &word;  // a condition captures plain pointers only
        co_await WaitUntil([this, kept] {
            StopAllSequences();
            // Gives true, so the wait is fulfilled at the very moment its sequence is ended. The
            // ending must win: a resumed sequence would set after.
            return !kept->empty();
        });
        after = true;
    }
};
PAWLOUR_REGISTER(SelfStopper, c) { (void)c; }

TEST_F(RuntimeTest, AConditionThatEndsItsOwnSequenceEndsItSafely) {
    auto& s = rt.Create("o").Add<SelfStopper>();
    s.StartSequence(s.Run());
    rt.Advance(0.5f);
    EXPECT_FALSE(s.after);
    EXPECT_EQ(rt.Sequences().Count(), 0);
}

TEST_F(RuntimeTest, EndingTheRuntimeEndsEveryComponent) {
    {
        Runtime local;
        auto& kept = local.Create("Music");
        local.KeepAcrossLoads(kept);
        AddProbe(kept, "kept");
        AddProbe(local.Create("Toy"), "toy");
        local.Frame(Runtime::kFrameTime);
        Take();
    }
    // The entries come from the closing brace above. Being kept across loads does not spare an
    // object from the end of its runtime; each component is disabled and then destroyed before the
    // next one's turn.
    EXPECT_EQ(Take(), (std::vector<std::string>{"kept:disable", "kept:destroy", "toy:disable", "toy:destroy"}));
    EXPECT_EQ(&Runtime::Current(), &rt);  // the outer runtime is current again
}

// ---- scheduled operations --------------------------------------------------------------

TEST_F(RuntimeTest, ScheduledOperationsOnceAndRepeating) {
    auto& a = rt.Create("A");
    auto& once = AddProbe(a, "once");
    rt.Frame(Runtime::kFrameTime);
    Take();
    once.Invoke("Tick", 0.5f);
    auto& b = rt.Create("B");
    auto& rep = AddProbe(b, "rep");
    // The first number is the delay before the first call, the second the interval after it. The
    // fourth call would be due at 3.1 s, just past the three seconds played.
    rep.InvokeRepeating("Tick", 0.1f, 1.f);
    rt.Advance(3.f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "once:tick"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "rep:tick"), 3);  // 0.1, 1.1, 2.1
    EXPECT_TRUE(rep.IsInvoking("Tick"));
    // Nothing cancels the repeating call by hand: removing the object is enough, and the count
    // stays at 3.
    rt.Remove(b);
    rt.Advance(3.f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "rep:tick"), 3);
}

TEST_F(RuntimeTest, CancelledScheduledOperationDoesNotRun) {
    auto& p = AddProbe(rt.Create("A"), "p");
    p.Invoke("Tick", 0.5f);
    p.CancelInvoke("Tick");
    rt.Advance(1.f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "p:tick"), 0);
}

// ---- scenes ---------------------------------------------------------------------------

class ScenesTest : public ::testing::Test {
protected:
    ScenesTest() {
        rt.SceneList().SetBuild({"Menu", "Play"});
        // Each scene gets one root named after it, so Find tells which scene is up, and built
        // records the order of the builds. Returning nullopt lets the load go through.
        rt.SceneList().SetBuilder([this](Runtime& r, const std::string& name) -> std::optional<std::string> {
            built.push_back(name);
            r.Create(name + "Root");
            return std::nullopt;
        });
    }
    Runtime rt;
    std::vector<std::string> built;
};

TEST_F(ScenesTest, LoadByNameAndPositionReplacesTheSceneAtTheNextFrame) {
    rt.SceneList().Load("Menu");
    rt.Frame(Runtime::kFrameTime);
    EXPECT_EQ(CurrentSceneName(), "Menu");
    ASSERT_NE(rt.Find("MenuRoot"), nullptr);
    // A position in the build list, counted from 0: "Menu" is 0 and "Play" is 1.
    rt.SceneList().Load(1);
    EXPECT_EQ(CurrentSceneName(), "Menu");  // until the next frame begins
    rt.Frame(Runtime::kFrameTime);
    EXPECT_EQ(CurrentSceneName(), "Play");
    EXPECT_EQ(rt.Find("MenuRoot"), nullptr);
    EXPECT_NE(rt.Find("PlayRoot"), nullptr);
    EXPECT_EQ(built, (std::vector<std::string>{"Menu", "Play"}));
}

TEST_F(ScenesTest, UnknownNameLogsOneLineAndTheSceneKeepsRunning) {
    rt.SceneList().Load("Menu");
    rt.Frame(Runtime::kFrameTime);
    LogCapture log;
    // None of these is in the build list, where case counts: "menu" is not "Menu". Load answers
    // false at once and leaves no change of scene for the next frame.
    for (const char* bad : {"", "Shapes", "menu"}) {
        EXPECT_FALSE(rt.SceneList().Load(bad));
    }
    EXPECT_FALSE(rt.SceneList().Load(7));
    rt.Frame(Runtime::kFrameTime);
    EXPECT_EQ(CurrentSceneName(), "Menu");
    EXPECT_NE(rt.Find("MenuRoot"), nullptr);
    EXPECT_EQ(log.Lines().size(), 4u);
    // A refused request is still recorded, and one made by position is written as "#" and the
    // number.
    EXPECT_EQ(rt.SceneList().Requests().back(), "#7");
}

TEST_F(ScenesTest, KeptObjectsAndStaticsSurviveALoad) {
    rt.SceneList().Load("Menu");
    rt.Frame(Runtime::kFrameTime);
    auto& music = rt.Create("BgSound");
    auto& probe = music.Add<OtherProbe>();
    rt.KeepAcrossLoads(music);
    GameManager::Instance().brush1count = 3;
    rt.SceneList().Load("Play");
    rt.Frame(Runtime::kFrameTime);
    // The address is compared, so the object must be the same one and not a copy built again under
    // its name.
    EXPECT_EQ(rt.Find("BgSound"), &music);
    EXPECT_EQ(music.Get<OtherProbe>(), &probe);
    EXPECT_EQ(GameManager::Instance().brush1count, 3);
    // The counters belong to the process and not to the runtime, so the value would otherwise leak
    // into later tests.
    GameManager::Instance().brush1count = 0;
}

// An unload removes the whole scene at once: its sequences end and its names go, while a
// kept object keeps its name, its children's names and its sequences.
TEST_F(ScenesTest, AnUnloadEndsTheScenesSequencesAndNamesButNotTheKeptOnes) {
    std::vector<std::string> journal;
    Probe::journal = &journal;
    rt.SceneList().Load("Menu");
    rt.Frame(Runtime::kFrameTime);
    auto& music = rt.Create("Music");
    rt.Create("Clip", &music);
    rt.KeepAcrossLoads(music);
    Probe::nextLabel = "kept";
    auto& kept = music.Add<Probe>();
    kept.StartSequence(kept.Count());
    Probe::nextLabel = "scene";
    // Two objects now answer to "Clip", one kept through its parent and one of the scene. The
    // unload must drop only the second from the name index.
    auto& scene = rt.Create("Clip").Add<Probe>();  // same name as the kept child
    scene.StartSequence(scene.Count());
    rt.SceneList().Load("Play");
    // The load takes place in the first of these frames. The kept sequence, which noted count1
    // when started, reaches count2 after one second; the extra 0.05 s is three frames of margin.
    rt.Advance(1.05f);
    // The journal is a local and goes before rt does. The kept probe is still alive then and gets
    // its last hooks while the runtime ends, so the pointer has to be cleared first.
    Probe::journal = nullptr;
    auto counted = [&](const std::string& who) {
        return std::count_if(journal.begin(), journal.end(),
                             [&](const std::string& s) { return s.starts_with(who + ":count"); });
    };
    EXPECT_EQ(counted("kept"), 2);
    EXPECT_EQ(counted("scene"), 1);
    ASSERT_EQ(rt.FindAll("Clip").size(), 1u);
    EXPECT_EQ(rt.Find("Clip")->Parent(), &music);
    EXPECT_EQ(rt.Find("Music"), &music);
    EXPECT_EQ(rt.Find("MenuRoot"), nullptr);
}

#ifdef PAWLOUR_POOL_ASAN
// The objects of an unloaded scene keep no memory a stale pointer may read unnoticed: the
// sanitizer build stops at the first read, though the slot waits for the next scene's objects.
TEST_F(ScenesTest, AStalePointerIntoAnUnloadedSceneIsCaughtBySanitizers) {
    rt.SceneList().Load("Menu");
    rt.Frame(Runtime::kFrameTime);
    GameObject* stale = rt.Find("MenuRoot");
    rt.Create("Spare");  // its slot, freed last, is the one the next scene's root takes
    rt.SceneList().Load("Play");
    rt.Frame(Runtime::kFrameTime);
    auto read = [stale] {
        // The volatile variable keeps the compiler from dropping a read whose result is not used.
        volatile bool active = stale->ActiveSelf();
        (void)active;
    };
    // The read happens in a child process, which is expected to stop with the sanitizer's message;
    // the test process itself does not touch the stale memory.
    EXPECT_DEATH(read(), "use-after-poison");
}
#endif

// A stand-in (from Need<T>() on an object without T) and a removed component get no calls,
// and the scene can unload after such a request (the sanitizer build watches the memory).
TEST_F(ScenesTest, CallsScheduledOnStandInsAndRemovedComponentsNeverRun) {
    rt.SceneList().Load("Menu");
    rt.Frame(Runtime::kFrameTime);
    LogCapture log;
    auto& standIn = rt.Find("MenuRoot")->Need<OtherProbe>();
    standIn.Invoke("Poke", 0.1f);
    auto& gone = rt.Find("MenuRoot")->Add<OtherProbe>();
    rt.Find("MenuRoot")->Remove(gone);
    gone.Invoke("Poke", 0.1f);
    // Checked before any frame has run: the request is refused when made, not filtered out when it
    // falls due.
    EXPECT_FALSE(standIn.IsInvoking("Poke"));
    EXPECT_FALSE(gone.IsInvoking("Poke"));
    rt.SceneList().Load("Play");
    rt.Advance(0.5f);
    EXPECT_EQ(CurrentSceneName(), "Play");
}

// ---- random ---------------------------------------------------------------------------

TEST(RandomTest, IntegerDrawsExcludeTheUpperBoundFloatDrawsIncludeBothEnds) {
    Random r;
    r.Seed(42);
    int seenLow = 0, seenHigh = 0;
    for (int i = 0; i < 20000; ++i) {
        // The range is half open, so the 14 values 1 to 14 can come. In 20000 draws each is
        // expected about 1400 times, so both ends are sure to show up with a working generator.
        const int v = r.Range(1, 15);
        ASSERT_GE(v, 1);
        ASSERT_LT(v, 15);
        seenLow += v == 1;
        seenHigh += v == 14;
    }
    EXPECT_GT(seenLow, 0);
    EXPECT_GT(seenHigh, 0);
    // Each starts at the far end, so that the first draws move it: lo can only fall from 1 and hi
    // only rise from 0.
    float lo = 1.f, hi = 0.f;
    for (int i = 0; i < 200000; ++i) {
        const float f = r.Range(0.8f, 1.0f);
        ASSERT_GE(f, 0.8f);
        ASSERT_LE(f, 1.0f);
        lo = std::min(lo, f);
        hi = std::max(hi, f);
    }
    // The last 0.0001 at either end is a 2000th of the range, or about 100 of the 200000 draws.
    // The checks ask for values that close and not for the exact bounds.
    EXPECT_LT(lo, 0.8001f);
    EXPECT_GT(hi, 0.9999f);
    // Equal integer bounds leave no value below the upper one; the draw then gives the lower
    // bound.
    EXPECT_EQ(r.Range(5, 5), 5);
}

TEST(RandomTest, SameSeedSameStream) {
    Random a, b;
    a.Seed(7);
    b.Seed(7);
    // The draws alternate between the two generators, so any state shared between them would make
    // the streams part.
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

// ---- progress counters ----------------------------------------------------------------

TEST(GameManagerTest, FirstUseGivesTheInitialValues) {
    // A fresh process: the instance is made on its first read there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The thread-safe style starts the test program anew for the child, so counters changed by
    // tests in this process cannot reach it. The result comes back as the exit code: 0 when every
    // counter has its initial value.
    EXPECT_EXIT(
        {
            const GameManager& g = GameManager::Instance();
            const bool fresh = g.shawercount == 1 && g.bubblecount == 0 && g.pimplecount == 0 &&
                               g.removercount == 0 && g.brush1count == 0 && g.brush2count == 0 &&
                               g.brush3count == 0 && !g.itemselect;
            std::exit(fresh ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(&GameManager::Instance(), &GameManager::Instance());
}

}  // namespace pawlour
