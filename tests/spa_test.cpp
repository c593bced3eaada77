// The spa, on its real scene data: what is armed at start, the counted strokes, pimples and
// hairs of the tool tips, the three washes of the face zone in 32-bit floats, the cucumber
// slices, the clock before the last wash, the slices flying off as the next button comes, and
// the home button.
#include <gtest/gtest.h>
#include "platform/build_tree.h"

#include <functional>
#include <string>
#include <vector>

#include "ads/rewarded_video.h"
#include "effects/looping_tweens.h"
#include "effects/timed_effects.h"
#include "interaction/all_trigger.h"
#include "interaction/dg.h"
#include "interaction/game_manager.h"
#include "interaction/wash_triggers.h"
#include "platform/components.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene_catalogue.h"
#include "platform/tween.h"
#include "scenes/spa_scene.h"

namespace pawlour {
namespace {

class SpaTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(SetUpScenes(rt, PAWLOUR_DATA_DIR, error)) << error;
        rt.Rng().Seed(1);
        // Left over from an earlier visit: the spa must start afresh.
        GameManager& counters = GameManager::Instance();
        counters.brush1count = counters.brush2count = counters.brush3count = 3;
        counters.pimplecount = counters.removercount = 4;
        counters.shawercount = 3;
        ASSERT_TRUE(rt.SceneList().Load("2spa"));
        rt.Frame(Runtime::kFrameTime);
        ASSERT_FALSE(rt.SceneList().LastError()) << *rt.SceneList().LastError();
        spa = SpaScene::instance;
        ASSERT_NE(spa, nullptr);
        zone = spa->FaceMaskColl->Get<WashTrigger>();
        ASSERT_NE(zone, nullptr);
    }

    static bool Armed(GameObject* tool) { return tool->Get<dg>() != nullptr; }
    static float Alpha(GameObject* o) { return o->Get<SpriteDisplay>()->color.a; }
    static bool SpriteOn(GameObject* o) { return o->Get<SpriteDisplay>()->Enabled(); }
    static Vec3 Local(GameObject* o) { return o->LocalPosition(); }

    // Lets the tip of `tool` touch each child of `parent`, in order, `count` of them.
    static void Touch(GameObject* tool, GameObject* parent, int from, int to) {
        auto* tip = tool->Child(0).Get<AllTrigger>();
        ASSERT_NE(tip, nullptr) << tool->Name();
        for (int i = from; i < to; ++i) tip->OnTriggerEnter(*parent->Child(i).Get<BoxCollider>());
    }

    // What a wash leaves behind for the next step: the shower put away.
    void WashDone() { spa->Shawer->Remove<dg>(); }

    // One physics step of the shower staying on the face.
    void Stay() { zone->OnTriggerStay(*spa->Shawer->Get<BoxCollider>()); }

    Runtime rt;
    SpaScene* spa = nullptr;
    WashTrigger* zone = nullptr;
};

TEST_F(SpaTest, AtStartOnlyTheFirstBrushIsArmedAndTheCountersAreFresh) {
    EXPECT_TRUE(Armed(spa->Brush1));
    for (GameObject* tool : {spa->Shawer, spa->PimpleTool, spa->Brush2, spa->EyeBrowTool, spa->Brush3,
                             spa->Cocumber1, spa->Cocumber2})
        EXPECT_FALSE(Armed(tool)) << tool->Name();
    const GameManager& counters = GameManager::Instance();
    EXPECT_EQ(counters.brush1count + counters.brush2count + counters.brush3count, 0);
    EXPECT_EQ(counters.pimplecount + counters.removercount, 0);
    EXPECT_EQ(counters.shawercount, 1);
    EXPECT_FALSE(spa->EyeMask->ActiveSelf());
    EXPECT_FALSE(SpriteOn(spa->LeftEyeShade));
    EXPECT_FALSE(SpriteOn(spa->Facemask2));
    EXPECT_FALSE(spa->FaceMaskColl->Get<BoxCollider>()->Enabled());
    EXPECT_TRUE(spa->LipsClose->ActiveSelf());
    // The shower cannot be dragged yet: a drag leaves it where it stands.
    const Vec3 home = spa->Shawer->Position();
    Input& input = rt.InputQueue();
    input.Push({InputEvent::Kind::Down, {home.x, home.y}});
    rt.Frame(Runtime::kFrameTime);
    input.Push({InputEvent::Kind::Move, {0.f, 2.f}});
    rt.Frame(Runtime::kFrameTime);
    input.Push({InputEvent::Kind::Up, {0.f, 2.f}});
    rt.Frame(Runtime::kFrameTime);
    EXPECT_EQ(spa->Shawer->Position(), home);
}

// Each tip counts every patch once; the patch that reaches the limit puts the tool away and
// arms the next step.
TEST_F(SpaTest, ToolTipsCountToTheirLimitsThenRestTheToolAndArmTheNext) {
    struct Case {
        const char* step;
        std::function<void()> arm;     // what comes before: the tool is armed
        int stage;                     // the wash stage it is played at
        GameObject* tool;
        GameObject* patches;
        int limit;
        Vec3 rest;                     // where the tool is put back (local)
        std::function<bool()> next;    // the next step is armed
    };
    const Case cases[] = {
        {"first face mask", [] {}, 1, spa->Brush1, spa->FaceMaskParent, 15, {-3.93f, -1.115f, 0.f},
         [this] { return Armed(spa->Shawer) && spa->FaceMaskColl->Get<BoxCollider>()->Enabled(); }},
        {"pimples", [this] { WashDone(); spa->PimpleRemover(); }, 2, spa->PimpleTool, spa->PimpleParent, 5,
         {3.188f, -1.423f, 0.f}, [this] { return Armed(spa->Brush2) && spa->EyeMask->ActiveSelf(); }},
        {"eye mask", [] {}, 2, spa->Brush2, spa->EyeMask, 28, {-0.644f, -1.295f, 0.f},
         [this] { return spa->Shawer->Tag() == "shawer2"; }},
        {"brow hairs", [this] { WashDone(); spa->EyeBrowRemover(); }, 3, spa->EyeBrowTool, spa->EyeBrowParent, 10,
         {4.742f, 2.665f, 0.f}, [this] { return Armed(spa->Cocumber1); }},
        {"second face mask", [this] { spa->AddDgBrush3(); }, 3, spa->Brush3, spa->FaceMask2Parent, 15,
         {1.77f, -1.305f, 0.f}, [this] { return spa->Shawer->Tag() == "shawer3"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        GameManager::Instance().shawercount = c.stage;
        c.arm();
        rt.Frame(Runtime::kFrameTime);
        ASSERT_EQ(c.patches->ChildCount(), c.limit);
        ASSERT_TRUE(Armed(c.tool));
        LogCapture log;
        Touch(c.tool, c.patches, 0, c.limit - 1);
        // A touched patch's collider goes off, so the physics never brings it again.
        EXPECT_FALSE(c.patches->Child(0).Get<BoxCollider>()->Enabled());
        EXPECT_FALSE(log.Has("working Complete"));
        EXPECT_TRUE(Armed(c.tool));
        Touch(c.tool, c.patches, c.limit - 1, c.limit);
        EXPECT_EQ(log.Count("working Complete"), 1);
        EXPECT_FALSE(Armed(c.tool));
        EXPECT_FALSE(c.tool->Child(0).Get<BoxCollider>()->Enabled());
        EXPECT_TRUE(c.next());
        rt.Advance(1.1f);
        EXPECT_NEAR(Local(c.tool).x, c.rest.x, 1e-4f);
        EXPECT_NEAR(Local(c.tool).y, c.rest.y, 1e-4f);
    }
}

TEST_F(SpaTest, EachPluckWorksTheTweezersForASecond) {
    spa->EyeBrowRemover();
    rt.Frame(Runtime::kFrameTime);
    Animator& pluck = *spa->EyeBrowTool->Get<Animator>();
    EXPECT_FALSE(pluck.Enabled());
    Touch(spa->EyeBrowTool, spa->EyeBrowParent, 0, 1);
    EXPECT_TRUE(pluck.Enabled());
    rt.Advance(0.9f);
    Touch(spa->EyeBrowTool, spa->EyeBrowParent, 1, 2);  // a second pluck overlaps the first
    rt.Advance(0.2f);
    EXPECT_FALSE(pluck.Enabled());  // the first to end puts the tweezers to rest
    EXPECT_EQ(spa->EyeBrowTool->LocalScale(), Vec3(1.25f, 1.25f, 1.f));
}

// Every wash takes 0.01 from its layer per step, in 32-bit floats: after 100 steps the layer
// is still just above 0, the 101st takes it below, and the 102nd finishes the wash.
TEST_F(SpaTest, EachWashEndsOnItsHundredAndSecondStep) {
    struct Case {
        const char* tag;
        int stage;
        GameObject* layer;
        int stageAfter;
        std::function<bool()> next;
    };
    const Case cases[] = {
        {"shawer", 1, spa->Facemask1, 2, [this] { return Armed(spa->PimpleTool); }},
        {"shawer2", 2, spa->RightEyeShade, 3, [this] { return Armed(spa->EyeBrowTool); }},
        {"shawer3", 3, spa->Facemask2, 3, [this] { return Tween::Count(*rt.Find("nextbtn")) == 1; }},  // it slides in
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        GameManager::Instance().shawercount = c.stage;
        spa->Shawer->SetTag(c.tag);
        spa->FaceMaskColl->Get<BoxCollider>()->SetEnabled(true);
        spa->Shawer->Add<dg>();
        SetWhiteAlpha(*spa->LeftEyeShade, 1.f);
        SetWhiteAlpha(*c.layer, 1.f);
        rt.Frame(Runtime::kFrameTime);
        LogCapture log;
        for (int step = 1; step <= 100; ++step) Stay();
        EXPECT_GT(Alpha(c.layer), 0.f);
        Stay();
        EXPECT_LT(Alpha(c.layer), 0.f);
        EXPECT_NEAR(Alpha(c.layer), -0.01f, 1e-3f);
        EXPECT_TRUE(Armed(spa->Shawer));
        Stay();
        EXPECT_FALSE(Armed(spa->Shawer));
        EXPECT_EQ(GameManager::Instance().shawercount, c.stageAfter);
        EXPECT_FALSE(spa->FaceMaskColl->Get<BoxCollider>()->Enabled());
        EXPECT_TRUE(c.next());
        EXPECT_EQ(log.Has("All Tool Done"), c.stage == 3);
        if (c.stage == 2) {
            EXPECT_LT(Alpha(spa->LeftEyeShade), 0.f);  // both eyes washed together
        }
        rt.Advance(1.1f);
        EXPECT_NEAR(Local(spa->Shawer).x, 4.65f, 1e-4f);
        EXPECT_NEAR(Local(spa->Shawer).y, 0.87f, 1e-4f);
        EXPECT_FALSE(SpriteOn(rt.Find("closeeye")));
    }
}

// Counts, on the face zone, the stay calls that the shower's colliders get and the physics
// steps they fall in.
class ShowerStays : public Component {
    PAWLOUR_COMPONENT(ShowerStays)
public:
    GameObject* shower = nullptr;
    int stays = 0;
    int steps = 0;
    void OnTriggerStay(BoxCollider& other) override {
        if (&other.Object() != shower) return;
        ++stays;
        const Clock& clock = Object().Owner().Time();
        const std::pair<long long, double> step{clock.frameCount, clock.fixedOwed};
        if (step != last_) ++steps;
        last_ = step;
    }

private:
    std::pair<long long, double> last_{-1, 0.0};
};
PAWLOUR_REGISTER(ShowerStays, c) { (void)c; }

// The child holds the shower on the face through the scene's own contacts: every wash is one
// stay per physics step, 102 of them, whatever colliders the shower carries for its three
// washes; a frame rate that does not divide the step changes nothing.
TEST_F(SpaTest, EachWashHeldOnTheFaceLastsOneHundredAndTwoSteps) {
    ShowerStays& probe = spa->FaceMaskColl->Add<ShowerStays>();
    probe.shower = spa->Shawer;
    GameManager::Instance().shawercount = 1;
    for (int wash = 1; wash <= 3; ++wash) {
        SCOPED_TRACE(wash);
        if (wash == 2) spa->AddDgBrush2();  // the eye pads to wash off
        if (wash == 3) {
            spa->AddDgBrush3();
            SetWhiteAlpha(*spa->Facemask2, 1.f);
            spa->FaceMaskColl->Get<BoxCollider>()->SetEnabled(true);  // as the cucumbers leave it
        }
        spa->AddDgShawer();
        rt.Advance(wash == 3 ? 8.f : 0.1f);  // the third waits for the clock
        ASSERT_TRUE(Armed(spa->Shawer));
        probe.stays = probe.steps = 0;
        const Vec3 at = spa->Shawer->Position();
        Input& input = rt.InputQueue();
        input.Push({InputEvent::Kind::Down, {at.x, at.y}});
        rt.Frame(Runtime::kFrameTime);
        input.Push({InputEvent::Kind::Move, {0.f, 2.3f}});
        for (int frame = 0; frame < 300 && Armed(spa->Shawer); ++frame) rt.Frame(Runtime::kFrameTime);
        EXPECT_FALSE(Armed(spa->Shawer));
        // The 102nd stay finishes the wash and ends the contact before the probe, after the
        // handler on the zone, hears it.
        EXPECT_EQ(probe.steps, 101);
        EXPECT_EQ(probe.stays, 101);
        input.Push({InputEvent::Kind::Up, {0.f, 2.3f}});
        rt.Advance(1.5f);
    }
}

TEST_F(SpaTest, SlicesLieOnTheEyesOneAfterTheOther) {
    spa->AddDgCocumber1();
    rt.Frame(Runtime::kFrameTime);
    EXPECT_NE(spa->Cocumber1->Get<JumpEffect>(), nullptr);
    EXPECT_FALSE(Armed(spa->Cocumber2));
    LogCapture log;
    zone->OnTriggerEnter(*spa->Cocumber1->Get<BoxCollider>());
    EXPECT_TRUE(log.Has("Cocumber hit is::cuecomber1"));
    EXPECT_TRUE(SpriteOn(rt.Find("C1")));
    EXPECT_FALSE(SpriteOn(spa->Cocumber1));
    EXPECT_FALSE(Armed(spa->Cocumber1));
    EXPECT_EQ(spa->Cocumber1->Get<JumpEffect>(), nullptr);
    EXPECT_TRUE(Armed(spa->Cocumber2));
    EXPECT_FALSE(Armed(spa->Brush3));
    rt.Frame(Runtime::kFrameTime);
    zone->OnTriggerEnter(*spa->Cocumber2->Get<BoxCollider>());
    EXPECT_TRUE(SpriteOn(rt.Find("C2")));
    EXPECT_TRUE(Armed(spa->Brush3));
    EXPECT_TRUE(SpriteOn(spa->Facemask2));
    EXPECT_TRUE(spa->FaceMask2Parent->Child(0).Get<BoxCollider>()->Enabled());
    EXPECT_TRUE(spa->FaceMaskColl->Get<BoxCollider>()->Enabled());  // still on for the last wash
}

// After the second face mask the clock runs first: the shower comes only 7.5 s later.
TEST_F(SpaTest, ClockRunsTwoTurnsBeforeTheLastWash) {
    GameManager::Instance().shawercount = 3;
    spa->AddDgShawer();
    EXPECT_EQ(spa->Shawer->Tag(), "shawer3");
    rt.Advance(2.f);
    EXPECT_NEAR(Local(spa->Clock).x, -3.72f, 1e-4f);
    EXPECT_NEAR(Local(spa->Clock).y, 0.87f, 1e-4f);
    rt.Advance(0.1f);
    EXPECT_TRUE(rt.Find("timersnd")->Get<AudioSource>()->IsPlaying());
    rt.Advance(5.3f);  // 7.4 s
    EXPECT_FALSE(Armed(spa->Shawer));
    // Under its unturned clock the needle keeps the angle it was turned to: never the -1080° asked for.
    EXPECT_NEAR(spa->TymNiddle->LocalEulerAngles().z, -720.f, 1e-3f);
    EXPECT_FALSE(rt.Find("timersnd")->Get<AudioSource>()->IsPlaying());
    rt.Advance(0.12f);
    EXPECT_TRUE(Armed(spa->Shawer));
    EXPECT_NE(spa->Shawer->Get<NewRotate>(), nullptr);
    rt.Advance(1.5f);
    EXPECT_NEAR(Local(spa->Clock).x, -8.74f, 1e-4f);
    EXPECT_NEAR(Local(spa->Clock).y, 0.52f, 1e-4f);
}

TEST_F(SpaTest, SlicesFlyOffAsTheNextButtonSlidesIn) {
    GameObject* next = rt.Find("nextbtn");
    GameObject* c1 = rt.Find("C1");
    GameObject* c2 = rt.Find("C2");
    EXPECT_EQ(Tween::Count(*next), 0);
    spa->CocumberOut();
    EXPECT_EQ(Tween::Count(*next), 1);  // the slide begins in the same call
    rt.Advance(1.f);
    EXPECT_NEAR(next->Position().x, 5.5f, 1e-3f);
    EXPECT_NEAR(next->Position().y, 2.76f, 1e-3f);
    EXPECT_NE(next->Get<rightarrow>(), nullptr);
    rt.Advance(1.f);
    EXPECT_EQ(Local(c1), Vec3(8.22f, 2.23f, 0.f));
    EXPECT_EQ(Local(c2), Vec3(-7.29f, 2.18f, 0.f));
    next->Get<SpriteButton>()->Press();
    EXPECT_EQ(rt.SceneList().Requests().back(), "Selection");
}

// Records what the home button asks for, in order.
class RecordingVideos : public AdmobIntilization {
public:
    explicit RecordingVideos(Runtime& rt) : rt_(rt) {}
    void ShowRewardedAds() override { loadsBefore.push_back(rt_.SceneList().Requests().size()); }
    std::vector<size_t> loadsBefore;

private:
    Runtime& rt_;
};

TEST_F(SpaTest, HomeLoadsSelectionAndThenAsksForAVideo) {
    RecordingVideos videos(rt);
    AdmobIntilization::_instance = &videos;
    const size_t before = rt.SceneList().Requests().size();
    rt.Find("homebtn")->Get<SpriteButton>()->Press();
    AdmobIntilization::_instance = nullptr;
    ASSERT_EQ(rt.SceneList().Requests().size(), before + 1);
    EXPECT_EQ(rt.SceneList().Requests().back(), "Selection");
    EXPECT_EQ(videos.loadsBefore, std::vector<size_t>{before + 1});
}

}  // namespace
}  // namespace pawlour
