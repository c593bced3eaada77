// The bath, on its real scene data: the valves' timing, the counted contacts of the soap,
// towel and sponge, the unarmed tools and the home button.
#include <gtest/gtest.h>
#include "platform/build_tree.h"

#include <string>
#include <vector>

#include "ads/rewarded_video.h"
#include "effects/looping_tweens.h"
#include "interaction/all_trigger.h"
#include "interaction/dg.h"
#include "interaction/game_manager.h"
#include "interaction/wash_triggers.h"
#include "platform/components.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene_catalogue.h"
#include "scenes/bath_scene.h"

namespace pawlour {
namespace {

// Loads the real bath scene afresh for each test and keeps pointers to its controller and to the
// trigger zone of the face. Both point into the loaded scene, so a test that loads another one has
// to read BathScene::instance again instead of using `bath`.
class BathTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes googletest skip the test body, so no test runs with a null `bath`
    // or `zone`.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(SetUpScenes(rt, PAWLOUR_DATA_DIR, error)) << error;
        // A fixed seed makes the random draws the same on every run.
        rt.Rng().Seed(1);
        ASSERT_TRUE(rt.SceneList().Load("1bathing"));
        // The load is followed by one frame before its error and the controller are looked at.
        rt.Frame(Runtime::kFrameTime);
        ASSERT_FALSE(rt.SceneList().LastError()) << *rt.SceneList().LastError();
        bath = BathScene::instance;
        ASSERT_NE(bath, nullptr);
        zone = bath->RefFaceColl->Get<AllTrigger>();
        ASSERT_NE(zone, nullptr);
    }

    SpriteButton& Shower() { return *bath->ShawerValve->Get<SpriteButton>(); }
    SpriteButton& Drain() { return *bath->DrainValve->Get<SpriteButton>(); }

    // Seconds from a press of the valve until it is enabled again, waiting to close.
    float SecondsUntilRearmed(SpriteButton& valve) {
        // The press must disable the valve at once; otherwise the loop below would end immediately
        // and report 0 s.
        valve.Press();
        EXPECT_FALSE(valve.Enabled());
        float waited = 0.f;
        // The 20 s cap stops a valve that stays disabled from hanging the test. The caller's
        // EXPECT_NEAR then fails on a wait of about 20.
        while (!valve.Enabled() && waited < 20.f) {
            rt.Frame(Runtime::kFrameTime);
            // Time is counted in whole frames, so the result can exceed the true delay by up to
            // one frame. The callers' tolerance of 0.02 s leaves room for that.
            waited += Runtime::kFrameTime;
        }
        // The valve's number selects its next action: 1 opens and 2 closes. The opening run must
        // have changed it by the time the valve is enabled.
        EXPECT_EQ(valve.ButtonNumber, 2);
        return waited;
    }

    // Calls the zone's handler directly, so one call is exactly one contact and needs neither
    // overlap nor a physics step.
    void Touch(GameObject& tool) { zone->OnTriggerEnter(*tool.Get<BoxCollider>()); }

    Runtime rt;
    BathScene* bath = nullptr;
    AllTrigger* zone = nullptr;
};

TEST_F(BathTest, ShowerValveIsPressableAgainAfterEachStagesRun) {
    EXPECT_EQ(bath->Stage(), 1);
    EXPECT_NEAR(SecondsUntilRearmed(Shower()), 6.5f, 0.02f);

    bath->StartSequence(bath->SponchWorking());  // the sponge is done: stage 2
    // Gives the sequence time to enable the valve again; a press on a disabled button would be
    // ignored.
    rt.Advance(1.1f);
    ASSERT_TRUE(Shower().Enabled());
    // The previous run left the valve at 2. Writing 1 makes the next press open it again without
    // playing the closing run.
    Shower().ButtonNumber = 1;
    EXPECT_NEAR(SecondsUntilRearmed(Shower()), 9.3f, 0.02f);

    bath->StartSequence(bath->SoapWorking());  // the soap is done: stage 3
    rt.Advance(1.1f);
    Shower().ButtonNumber = 1;
    EXPECT_NEAR(SecondsUntilRearmed(Shower()), 3.8f, 0.02f);
}

TEST_F(BathTest, DrainIsPressableAgainFiveSecondsAfterOpening) {
    // The drain starts disabled, so DrainActive has to come before the press that is timed.
    EXPECT_FALSE(Drain().Enabled());
    bath->DrainActive();
    EXPECT_NEAR(SecondsUntilRearmed(Drain()), 5.f, 0.02f);
}

TEST_F(BathTest, ClosingTheShowerArmsTheNextToolOfTheStage) {
    Shower().Press();
    // 7 s outlasts the 6.5 s opening run of stage 1, so the second press finds the valve enabled
    // and closes it.
    rt.Advance(7.f);
    Shower().Press();  // close
    rt.Advance(1.5f);
    // Having a dg is what makes a tool draggable. It is still absent 1.5 s after the close and
    // present at 2.5 s, which brackets the delay; Toy2 stays unarmed because its turn has not
    // come.
    EXPECT_EQ(bath->Toy1->Get<dg>(), nullptr);
    rt.Advance(1.f);
    EXPECT_NE(bath->Toy1->Get<dg>(), nullptr);
    EXPECT_EQ(bath->Toy2->Get<dg>(), nullptr);
    EXPECT_FALSE(bath->ShawrPar->Get<ParticleSystem>()->IsPlaying());
}

TEST_F(BathTest, EleventhSoapContactFinishesTheLather) {
    bath->AddDgSoap();
    // One frame lets the newly added dg start before the soap is touched.
    rt.Frame(Runtime::kFrameTime);
    GameObject& soap = *bath->SoapTool;
    for (int i = 0; i < 10; ++i) Touch(soap);
    // Ten steps of 0.1 in 32-bit floats end just above 1: the soap is still in use.
    EXPECT_GT(bath->SoapMask->Get<SpriteDisplay>()->color.a, 1.f);
    EXPECT_NE(soap.Get<dg>(), nullptr);
    // Capturing starts after the tenth contact, so the message below can only come from the
    // eleventh.
    LogCapture log;
    Touch(soap);
    EXPECT_TRUE(log.Has("soap Working Complete"));
    EXPECT_EQ(soap.Get<dg>(), nullptr);
    // The contact goes; the press box behind it, which touches nothing, stays.
    ASSERT_EQ(soap.GetAll<BoxCollider>().size(), 1u);
    EXPECT_FALSE(soap.Get<BoxCollider>()->isTrigger);
    // The soap's return to its place and the change of stage take time, so both are checked after
    // 1.1 s.
    rt.Advance(1.1f);
    EXPECT_NEAR(soap.LocalPosition().x, 4.872f, 1e-4f);
    EXPECT_NEAR(soap.LocalPosition().y, 0.278f, 1e-4f);
    EXPECT_EQ(bath->Stage(), 3);
}

TEST_F(BathTest, EleventhTowelContactEndsTheScene) {
    // Full alpha is set by hand, so the fade starts from a known 1 without playing the earlier
    // stages.
    bath->DropFace->Get<SpriteDisplay>()->color = White(1.f);
    bath->DropHair->Get<SpriteDisplay>()->color = White(1.f);
    bath->AddDgTowl();
    rt.Frame(Runtime::kFrameTime);
    GameObject& towel = *bath->TowlTool;
    // Capturing covers the first ten contacts as well, so the check that the message is absent
    // means something.
    LogCapture log;
    for (int i = 0; i < 10; ++i) Touch(towel);
    // The drops have faded out completely after ten contacts, yet the scene ends only when one
    // more contact arrives.
    EXPECT_LT(bath->DropFace->Get<SpriteDisplay>()->color.a, 0.f);
    EXPECT_FALSE(log.Has("Call Next Btn"));
    Touch(towel);
    EXPECT_TRUE(log.Has("Call Next Btn"));
    EXPECT_EQ(towel.Get<dg>(), nullptr);
    rt.Advance(1.f);  // the slide lasts 1 s; then the button swings
    GameObject* next = rt.Find("nextbtn");
    ASSERT_NE(next, nullptr);
    EXPECT_NEAR(next->Position().x, 5.52f, 1e-3f);
    EXPECT_NEAR(next->Position().y, 2.81f, 1e-3f);
    EXPECT_NE(next->Get<rightarrow>(), nullptr);
    EXPECT_TRUE(bath->LipsSmile->ActiveSelf());
    EXPECT_FALSE(bath->LipsNormal->ActiveSelf());
}

TEST_F(BathTest, EleventhDistinctBubbleFinishesTheSponge) {
    bath->ShampoBubbleParent->SetActive(true);
    bath->AddDgSponch();
    rt.Frame(Runtime::kFrameTime);
    GameObject& sponge = *bath->SponchTool;
    auto* scrubber = sponge.Get<ShampoBubbleTrigger>();
    ASSERT_NE(scrubber, nullptr);
    GameObject& first = bath->ShampoBubbleParent->Child(0);
    scrubber->OnTriggerEnter(*first.Get<BoxCollider>());
    rt.Frame(Runtime::kFrameTime);
    EXPECT_EQ(first.Get<BoxCollider>(), nullptr);  // a second touch finds nothing to count
    EXPECT_EQ(GameManager::Instance().bubblecount, 1);
    LogCapture log;
    // Children 1 to 10 are ten further bubbles; with child 0 already counted they make eleven.
    for (int i = 1; i < 11; ++i)
        scrubber->OnTriggerEnter(*bath->ShampoBubbleParent->Child(i).Get<BoxCollider>());
    EXPECT_EQ(GameManager::Instance().bubblecount, 11);
    EXPECT_TRUE(log.Has("Sponch Working Complete"));
    EXPECT_TRUE(log.Has("hit count::11"));
    EXPECT_EQ(sponge.Get<dg>(), nullptr);
    // The stage is already 2 although no time has passed since the last bubble.
    EXPECT_EQ(bath->Stage(), 2);
}

TEST_F(BathTest, UnarmedToolDoesNotMoveWhenDragged) {
    GameObject& toy = *bath->Toy1;
    const Vec3 home = toy.Position();
    Input& input = rt.InputQueue();
    // The pointer goes down on the toy's centre, so the gesture would pick it up if it had a dg.
    // Each event gets its own frame.
    input.Push({InputEvent::Kind::Down, {home.x, home.y}});
    rt.Frame(Runtime::kFrameTime);
    input.Push({InputEvent::Kind::Move, {home.x + 2.f, home.y + 1.f}});
    rt.Frame(Runtime::kFrameTime);
    input.Push({InputEvent::Kind::Up, {home.x + 2.f, home.y + 1.f}});
    rt.Frame(Runtime::kFrameTime);
    EXPECT_EQ(toy.Position(), home);
}

TEST_F(BathTest, LeavingTheBathLeavesNoControllerBehind) {
    // A scene with a single plain object and no bath controller, so that nothing in it can set the
    // instance again.
    RegisterCodeScene("EmptyRoom", [](Runtime& r) -> std::optional<std::string> {
        r.Create("Nothing");
        return std::nullopt;
    });
    rt.SceneList().SetBuild({"1bathing", "EmptyRoom"});
    rt.SceneList().Load("1bathing");  // a fresh bath replaces the old controller
    rt.Frame(Runtime::kFrameTime);
    // The instance is read anew because the fixture's `bath` pointed into the scene that was just
    // replaced.
    ASSERT_NE(BathScene::instance, nullptr);
    EXPECT_EQ(BathScene::instance->Stage(), 1);
    rt.SceneList().Load("EmptyRoom");
    rt.Frame(Runtime::kFrameTime);
    EXPECT_EQ(BathScene::instance, nullptr);  // its memory went with the scene
}

// Records what the home button asks for, in order.
class RecordingVideos : public AdmobIntilization {
public:
    explicit RecordingVideos(std::vector<std::string>& order, Runtime& rt) : order_(order), rt_(rt) {}
    // Noting the number of load requests at the moment of the call reveals the order. If 1 request
    // was on record before the click, loading first gives "video after 2 load", and asking for the
    // video first would give "video after 1 load".
    void ShowRewardedAds() override {
        order_.push_back("video after " + std::to_string(rt_.SceneList().Requests().size()) + " load");
    }

private:
    std::vector<std::string>& order_;
    Runtime& rt_;
};

TEST_F(BathTest, HomeLoadsSelectionAndThenAsksForAVideo) {
    std::vector<std::string> order;
    RecordingVideos videos(order, rt);
    AdmobIntilization::_instance = &videos;
    const size_t before = rt.SceneList().Requests().size();
    bath->OnClickHome();
    // The static pointer refers to a local object, so it is cleared before that object goes out of
    // scope. The null also sets up the second click.
    AdmobIntilization::_instance = nullptr;
    ASSERT_EQ(rt.SceneList().Requests().size(), before + 1);
    EXPECT_EQ(rt.SceneList().Requests().back(), "Selection");
    EXPECT_EQ(order, std::vector<std::string>{"video after " + std::to_string(before + 1) + " load"});
    // No frame has run since the first click, so the bath is still loaded and `bath` can be used
    // again.
    bath->OnClickHome();  // with no manager the load still happens
    EXPECT_EQ(rt.SceneList().Requests().size(), before + 2);
}

}  // namespace
}  // namespace pawlour
