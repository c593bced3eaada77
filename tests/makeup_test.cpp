// The make-up room, on its real scene data: the panels, the swaps, the rubbing of blush and
// lipstick through the zones, the completion and the buttons that reach the lists.
#include <gtest/gtest.h>
#include "platform/build_tree.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include "ads/rewarded_video.h"
#include "effects/looping_tweens.h"
#include "interaction/dg.h"
#include "interaction/dg1.h"
#include "interaction/wash_triggers.h"
#include "platform/components.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene_catalogue.h"
#include "scenes/makeup_scene.h"

namespace pawlour {
namespace {

class MakeupTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(SetUpScenes(rt, PAWLOUR_DATA_DIR, error)) << error;
        rt.Rng().Seed(1);
        ASSERT_TRUE(rt.SceneList().Load("3makeup"));
        rt.Frame(Runtime::kFrameTime);
        ASSERT_FALSE(rt.SceneList().LastError()) << *rt.SceneList().LastError();
        makeup = MakupScene::instance;
        ASSERT_NE(makeup, nullptr);
    }

    GameObject& Named(const char* name) {
        GameObject* o = rt.Find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    BoxCollider& Zone(const char* name) { return *Named(name).Get<BoxCollider>(); }
    float Alpha(GameObject* o) { return o->Get<SpriteDisplay>()->color.a; }

    // Times any sound named prefix + 1..count was played.
    int Plays(const std::string& prefix, int count) {
        int n = 0;
        for (int i = 1; i <= count; ++i) n += Named((prefix + std::to_string(i)).c_str()).Get<AudioSource>()->PlayCount();
        return n;
    }

    // One physics step of a tool's tip staying in a zone.
    void Stay(const char* zone, GameObject& tool) {
        Named(zone).Get<WashTrigger>()->OnTriggerStay(*tool.Child(0).Get<BoxCollider>());
    }

    Runtime rt;
    MakupScene* makeup = nullptr;
};

TEST_F(MakeupTest, CircleButtonShowsItsPanelAloneAndParksTheTools) {
    ASSERT_EQ(makeup->AllScroll.size(), 6u);  // the circle bar, then five panels
    for (bool barShown : {false, true}) {
        makeup->AllScroll[0]->SetActive(barShown);
        for (size_t i = 1; i < makeup->AllScroll.size(); ++i) makeup->AllScroll[i]->SetActive(true);
        makeup->OnClickCircleButton(2);
        std::vector<bool> shown;
        for (GameObject* panel : makeup->AllScroll) shown.push_back(panel->ActiveSelf());
        EXPECT_EQ(shown, (std::vector<bool>{barShown, false, true, false, false, false}));
    }
    makeup->BlushBrush->SetLocalPosition({0.f, 0.f, 0.f});
    makeup->LipStickIcon->SetLocalPosition({0.f, 0.f, 0.f});
    makeup->OnClickCircleButton(4);
    rt.Advance(1.05f);
    EXPECT_NEAR(makeup->BlushBrush->LocalPosition().x, 9.55f, 1e-4f);
    EXPECT_NEAR(makeup->BlushBrush->LocalPosition().y, -1.369f, 1e-4f);
    EXPECT_NEAR(makeup->LipStickIcon->LocalPosition().x, 8.13f, 1e-4f);
    EXPECT_NEAR(makeup->LipStickIcon->LocalPosition().y, -1.11f, 1e-4f);
    EXPECT_EQ(Named("btn3").Get<AudioSource>()->PlayCount(), 3);
}

// Every option button passes a place in its list from 1 up, and together the buttons reach
// every option: element 0 of each list, the pup's own look, is never picked.
TEST_F(MakeupTest, OptionButtonsReachEveryEntryButTheFirst) {
    const std::map<std::string, size_t> sizes = {
        {"OnClickEyeBallBtn", makeup->EyeBall.size()}, {"OnClickEyeLashesBtn", makeup->EyeLashes.size()},
        {"OnClickEyeBrowBtn", makeup->EyeBrow.size()},  {"OnClickBlushBtn", makeup->Blush.size()},
        {"OnClickLipstickBtn", makeup->LipStick.size()}, {"OnClickCircleButton", makeup->AllScroll.size()}};
    EXPECT_EQ(makeup->LipStick.size(), makeup->LipStickIconSprt.size());
    std::map<std::string, std::set<int>> reached;
    for (GameObject* root : rt.Roots()) {
        std::vector<GameObject*> todo{root};
        while (!todo.empty()) {
            GameObject* o = todo.back();
            todo.pop_back();
            todo.insert(todo.end(), o->Children().begin(), o->Children().end());
            auto* b = o->Get<SpriteButton>();
            if (!b || !sizes.contains(b->operation)) continue;
            EXPECT_EQ(b->target, &makeup->Object()) << o->Name();
            EXPECT_GE(b->ButtonNumber, 1) << o->Name();
            EXPECT_LT(static_cast<size_t>(b->ButtonNumber), sizes.at(b->operation)) << o->Name();
            reached[b->operation].insert(b->ButtonNumber);
        }
    }
    for (const auto& [op, size] : sizes) {
        SCOPED_TRACE(op);
        ASSERT_GE(size, 2u);
        EXPECT_EQ(reached[op].size(), size - 1);
    }
}

TEST_F(MakeupTest, InstantOptionsSwapAtOnceAndSwitchEveryZoneOff) {
    struct Case {
        const char* choose;  // the option's operation, as its buttons invoke it
        GameObject* MakupScene::*ref;
        std::vector<const Sprite*> MakupScene::*list;
    };
    const Case cases[] = {
        {"OnClickEyeBallBtn", &MakupScene::RefEyeBall, &MakupScene::EyeBall},
        {"OnClickEyeLashesBtn", &MakupScene::RefEyeLashes, &MakupScene::EyeLashes},
        {"OnClickEyeBrowBtn", &MakupScene::RefEyeBrow, &MakupScene::EyeBrow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choose);
        for (const char* zone : {"blushcoll1", "blushcoll2", "lipscollider"}) Zone(zone).SetEnabled(true);
        const int voices = Plays("v", 10);
        makeup->Object().SendMessage(c.choose, 3);
        EXPECT_EQ((makeup->*c.ref)->Get<SpriteDisplay>()->sprite, (makeup->*c.list)[3]);
        EXPECT_GE(Plays("v", 10), voices + 1);
        for (const char* zone : {"blushcoll1", "blushcoll2", "lipscollider"}) EXPECT_FALSE(Zone(zone).Enabled()) << zone;
    }
}

// Through the real physics: a brush held on a cheek colours it until an eyelash choice
// switches the zones off under it.
TEST_F(MakeupTest, LashChoiceStopsABrushOnTheCheek) {
    makeup->OnClickBlushBtn(2);
    rt.Advance(2.1f);
    ASSERT_NE(makeup->BlushBrush->Get<dg>(), nullptr);
    const Vec3 cheek = Named("blushcoll1").Position();
    const Vec3 tip = makeup->BlushBrush->Child(0).LocalPosition();
    makeup->BlushBrush->SetPosition({cheek.x - tip.x, cheek.y - tip.y, 0.f});
    rt.Advance(0.5f);
    const float coloured = Alpha(makeup->RefBlush);
    EXPECT_GT(coloured, 0.2f);
    makeup->OnClickEyeLashesBtn(1);
    rt.Advance(0.5f);
    EXPECT_EQ(Alpha(makeup->RefBlush), coloured);
}

// Blush and lipstick alike: 101 steps fill the colour (32-bit floats from 0 end just above
// 1), the 102nd takes the tool aside; a new shade clears the colour and brings the tool back
// to be dragged again.
TEST_F(MakeupTest, ColourFillsThenANewShadeClearsItAndBringsTheToolBack) {
    struct Case {
        const char* name;
        const char* choose;  // the shade's operation, as its buttons invoke it
        GameObject* MakupScene::*tool;
        GameObject* MakupScene::*layer;
        const char* zone;
        Vec2 aside;
        Vec2 ready;
    };
    const Case cases[] = {
        {"blush", "OnClickBlushBtn", &MakupScene::BlushBrush, &MakupScene::RefBlush, "blushcoll2",
         {8.13f, -1.11f}, {3.659f, -1.369f}},
        {"lipstick", "OnClickLipstickBtn", &MakupScene::LipStickIcon, &MakupScene::RefLipStick,
         "lipscollider", {9.55f, -1.369f}, {3.51f, -1.11f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& tool = *(makeup->*c.tool);
        GameObject* layer = makeup->*c.layer;
        makeup->Object().SendMessage(c.choose, 1);
        rt.Advance(2.1f);
        ASSERT_NE(tool.Get<dg>(), nullptr);
        EXPECT_TRUE(Zone(c.zone).Enabled());
        for (int i = 0; i < 100; ++i) Stay(c.zone, tool);
        EXPECT_LT(Alpha(layer), 1.f);
        Stay(c.zone, tool);
        EXPECT_GT(Alpha(layer), 1.f);
        EXPECT_NE(tool.Get<dg>(), nullptr);
        const int voices = Plays("v", 10);
        Stay(c.zone, tool);
        EXPECT_EQ(Plays("v", 10), voices + 1);
        EXPECT_FALSE(Zone(c.zone).Enabled());
        EXPECT_EQ(tool.Get<dg>(), nullptr);
        EXPECT_FALSE(Named("lip-closed2ref").Get<SpriteDisplay>()->Enabled());
        rt.Advance(1.05f);
        EXPECT_NEAR(tool.LocalPosition().x, c.aside.x, 1e-4f);
        EXPECT_NEAR(tool.LocalPosition().y, c.aside.y, 1e-4f);

        makeup->Object().SendMessage(c.choose, 3);
        EXPECT_EQ(Alpha(layer), 0.f);
        EXPECT_EQ(layer->Get<SpriteDisplay>()->sprite, c.name == std::string("blush") ? makeup->Blush[3] : makeup->LipStick[3]);
        EXPECT_TRUE(Zone(c.zone).Enabled());
        rt.Advance(2.1f);
        ASSERT_NE(tool.Get<dg>(), nullptr);
        EXPECT_NEAR(tool.Position().x, c.ready.x, 1e-3f);
        EXPECT_NEAR(tool.Position().y, c.ready.y, 1e-3f);
        // The finger can take it again.
        EXPECT_EQ(Input::TopmostAt({c.ready.x, c.ready.y}), &tool);
    }
    EXPECT_EQ(makeup->LipStickIcon->Get<SpriteDisplay>()->sprite, makeup->LipStickIconSprt[3]);
    EXPECT_TRUE(Named("lip-closed2ref").Get<SpriteDisplay>()->Enabled());
}

// A brush that finished on one cheek and crosses the other on its way aside, full of colour,
// does not finish a second time.
TEST_F(MakeupTest, ToolGoingAsideFinishesNothingMore) {
    makeup->OnClickBlushBtn(1);
    rt.Advance(2.1f);
    GameObject& brush = *makeup->BlushBrush;
    for (int i = 0; i < 102; ++i) Stay("blushcoll1", brush);
    ASSERT_EQ(brush.Get<dg>(), nullptr);
    const int voices = Plays("v", 10);
    Stay("blushcoll2", brush);
    EXPECT_EQ(Plays("v", 10), voices);
    EXPECT_TRUE(Zone("blushcoll2").Enabled());
}

TEST_F(MakeupTest, EveryEyeColourPlaysTheCompletionWithAVoiceAndNoJingle) {
    const int jingles = Plays("random", 14);  // the one played at start
    EXPECT_EQ(jingles, 1);
    GameObject& next = Named("nextbtn");
    auto& stars = *Named("endpar").Get<ParticleSystem>();
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        const int voices = Plays("v", 10);
        makeup->OnClickEyeBallBtn(round);
        EXPECT_EQ(Plays("v", 10), voices + 2);  // the option's line and the completion's
        EXPECT_EQ(Plays("random", 14), jingles);
        EXPECT_EQ(stars.PlayedAt(), rt.Time().time);
        rt.Advance(1.f);  // the slide lasts 1 s; then the button swings
        EXPECT_NEAR(next.Position().x, 5.5f, 1e-3f);
        EXPECT_NEAR(next.Position().y, -2.44f, 1e-3f);
        rt.Frame(Runtime::kFrameTime);  // the swing is added at the slide's end
        EXPECT_EQ(next.GetAll<rightarrow>().size(), static_cast<size_t>(round));
    }
    const size_t before = rt.SceneList().Requests().size();
    next.Get<SpriteButton>()->Press();
    ASSERT_EQ(rt.SceneList().Requests().size(), before + 1);
    EXPECT_EQ(rt.SceneList().Requests().back(), "Selection");
}

// Records what the home button asks for, in order.
class RecordingVideos : public AdmobIntilization {
public:
    explicit RecordingVideos(std::vector<std::string>& order, Runtime& rt) : order_(order), rt_(rt) {}
    void ShowRewardedAds() override {
        order_.push_back("video after " + std::to_string(rt_.SceneList().Requests().size()) + " load");
    }

private:
    std::vector<std::string>& order_;
    Runtime& rt_;
};

TEST_F(MakeupTest, HomeLoadsSelectionAndThenAsksForAVideo) {
    std::vector<std::string> order;
    RecordingVideos videos(order, rt);
    AdmobIntilization::_instance = &videos;
    const size_t before = rt.SceneList().Requests().size();
    Named("homebtn").Get<SpriteButton>()->Press();
    AdmobIntilization::_instance = nullptr;
    ASSERT_EQ(rt.SceneList().Requests().size(), before + 1);
    EXPECT_EQ(rt.SceneList().Requests().back(), "Selection");
    EXPECT_EQ(order, std::vector<std::string>{"video after " + std::to_string(before + 1) + " load"});
}

// The hand mirror carries the simple draggable: it stays where it is let go, and in this
// room no hint is switched.
TEST_F(MakeupTest, HandMirrorStaysWhereItIsLetGo) {
    GameObject& mirror = Named("HandMirror");
    ASSERT_NE(mirror.Get<dg1>(), nullptr);
    const int order = mirror.Get<SpriteDisplay>()->sortingOrder;
    const Vec3 from = mirror.Position();
    rt.InputQueue().Push({InputEvent::Kind::Down, {from.x + 0.2f, from.y}});
    rt.Frame(Runtime::kFrameTime);
    EXPECT_EQ(mirror.Get<SpriteDisplay>()->sortingOrder, 50);
    rt.InputQueue().Push({InputEvent::Kind::Move, {1.2f, -2.5f}});
    rt.Frame(Runtime::kFrameTime);
    rt.InputQueue().Push({InputEvent::Kind::Up, {1.2f, -2.5f}});
    rt.Frame(Runtime::kFrameTime);
    rt.Advance(1.5f);
    EXPECT_NEAR(mirror.Position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(mirror.Position().y, -2.5f, 1e-4f);
    EXPECT_EQ(mirror.Get<SpriteDisplay>()->sortingOrder, order);
}

}  // namespace
}  // namespace pawlour
