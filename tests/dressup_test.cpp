// The dress-up, on its real scene data: what a drop on the pet does to the slot's buttons,
// which slots slide the next button in or set the rail rocking again, the completion, items
// the pet's zone must ignore, and the home button.
#include <gtest/gtest.h>
#include "platform/build_tree.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ads/rewarded_video.h"
#include "effects/looping_tweens.h"
#include "interaction/all_trigger.h"
#include "interaction/dg.h"
#include "platform/components.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene_catalogue.h"
#include "platform/tween.h"
#include "scenes/dressup_scene.h"

namespace pawlour {
namespace {

class DressupTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(SetUpScenes(rt, PAWLOUR_DATA_DIR, error)) << error;
        rt.Rng().Seed(1);
        ASSERT_TRUE(rt.SceneList().Load("4dressup"));
        rt.Frame(Runtime::kFrameTime);
        ASSERT_FALSE(rt.SceneList().LastError()) << *rt.SceneList().LastError();
        scene = DressupScene::instance;
        ASSERT_NE(scene, nullptr);
        zone = rt.FindComponent<AllTrigger>();
        ASSERT_NE(zone, nullptr);
    }

    std::vector<GameObject*>& Buttons(const std::string& tag) {
        if (tag == "hair") return scene->HairBtn;
        if (tag == "naklce") return scene->NaclesBtn;
        if (tag == "dress") return scene->DressBtn;
        return scene->BagBtn;
    }
    std::vector<const Sprite*>& Sprites(const std::string& tag) {
        if (tag == "hair") return scene->HairSprt;
        if (tag == "naklce") return scene->NaclesSprt;
        if (tag == "dress") return scene->DressSprt;
        return scene->BagSprt;
    }
    GameObject& Worn(const std::string& tag) {
        if (tag == "hair") return *scene->HairRef;
        if (tag == "naklce") return *scene->NaclesRef;
        if (tag == "dress") return *scene->DressRef;
        return *scene->BagRef;
    }

    // The item enters the pet's zone, as it does when the child drops it there.
    void Drop(GameObject& item) {
        zone->OnTriggerEnter(*item.Get<BoxCollider>());
        rt.Frame(Runtime::kFrameTime);  // the chosen button's dg and collider go at the frame's end
    }

    static bool OnShelf(const GameObject& b) { return b.Get<SpriteDisplay>()->Enabled() && b.Get<dg>(); }
    static size_t Colliders(const GameObject& b) { return b.GetAll<BoxCollider>().size(); }
    static size_t Contacts(const GameObject& b) {
        size_t n = 0;
        for (const BoxCollider* c : b.GetAll<BoxCollider>()) n += c->isTrigger;
        return n;
    }
    // The press box the shelf never takes: the item's last collider, pressed only.
    static bool KeepsPressBox(const GameObject& b) {
        const auto all = b.GetAll<BoxCollider>();
        return !all.empty() && !all.back()->isTrigger && all.back()->Enabled();
    }

    int SoundsPlayed() {
        int n = 0;
        for (GameObject* o : rt.Objects())
            if (auto* s = o->Get<AudioSource>()) n += s->PlayCount();
        return n;
    }

    Runtime rt;
    DressupScene* scene = nullptr;
    AllTrigger* zone = nullptr;
};

const char* const kTags[] = {"hair", "naklce", "dress", "bag"};

TEST_F(DressupTest, EveryItemStartsOnTheShelfWithOneContactAndButtonZeroOff) {
    size_t zones = 0;  // the slots read HitObjNo from the first one found: there must be one
    for (GameObject* o : rt.Objects()) zones += o->GetAll<AllTrigger>().size();
    EXPECT_EQ(zones, 1u);
    for (const char* tag : kTags) {
        SCOPED_TRACE(tag);
        auto& buttons = Buttons(tag);
        ASSERT_EQ(buttons.size(), 5u);
        EXPECT_FALSE(buttons[0]->ActiveSelf());
        for (size_t i = 1; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i]->Name(), std::to_string(i));
            EXPECT_EQ(buttons[i]->Tag(), tag);
            EXPECT_TRUE(OnShelf(*buttons[i]));
            EXPECT_EQ(Contacts(*buttons[i]), 1u);
            EXPECT_TRUE(KeepsPressBox(*buttons[i]));
        }
    }
}

TEST_F(DressupTest, HairThreeThenHairTwoPutsThreeBackOnTheShelf) {
    GameObject& three = *scene->HairBtn[3];
    GameObject& two = *scene->HairBtn[2];
    const size_t colliders = Colliders(three);
    Drop(three);
    EXPECT_EQ(scene->HairRef->Get<SpriteDisplay>()->sprite, scene->HairSprt[3]);
    EXPECT_FALSE(three.Get<SpriteDisplay>()->Enabled());
    EXPECT_EQ(three.Get<dg>(), nullptr);
    EXPECT_EQ(Colliders(three), colliders - 1);  // a spare goes; the contact and the press box stay
    EXPECT_EQ(Contacts(three), 1u);

    Drop(two);
    EXPECT_EQ(scene->HairRef->Get<SpriteDisplay>()->sprite, scene->HairSprt[2]);
    EXPECT_TRUE(OnShelf(three));
    EXPECT_EQ(Colliders(three), colliders - 1);  // not given back
    EXPECT_FALSE(two.Get<SpriteDisplay>()->Enabled());
    EXPECT_EQ(two.Get<dg>(), nullptr);
    EXPECT_TRUE(OnShelf(*scene->HairBtn[1]) && OnShelf(*scene->HairBtn[4]));

    Drop(three);  // chosen again with the contact it kept
    EXPECT_EQ(scene->HairRef->Get<SpriteDisplay>()->sprite, scene->HairSprt[3]);
    EXPECT_TRUE(OnShelf(two));
    EXPECT_EQ(Colliders(three), colliders - 2);
    EXPECT_EQ(Contacts(three), 1u);
    EXPECT_TRUE(KeepsPressBox(three));
}

// Carries an item from its place on the shelf onto the pet with the pointer, `step` world
// units a frame, after `wait` frames (so the drag starts at another phase of the physics
// steps), and lets go. Returns how many times the pet wore something meanwhile.
int CarryOntoThePet(Runtime& rt, GameObject& item, float step, int wait) {
    for (int i = 0; i < wait; ++i) rt.Frame(Runtime::kFrameTime);
    LogCapture log;
    const Vec3 from = item.Position();
    const Vec2 to{0.f, 0.6f};
    Input& input = rt.InputQueue();
    input.Push({InputEvent::Kind::Down, {from.x, from.y}});
    rt.Frame(Runtime::kFrameTime);
    const Vec2 way{to.x - from.x, to.y - from.y};
    const int moves = std::max(1, static_cast<int>(std::ceil(std::hypot(way.x, way.y) / step)));
    for (int i = 1; i <= moves; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(moves);
        input.Push({InputEvent::Kind::Move, {from.x + way.x * u, from.y + way.y * u}});
        rt.Frame(Runtime::kFrameTime);
    }
    input.Push({InputEvent::Kind::Up, to});
    rt.Advance(1.2f);  // the jump home, had nothing worn it
    return static_cast<int>(std::count_if(log.Lines().begin(), log.Lines().end(),
                                          [](const std::string& l) { return l.rfind("HitObjNo:", 0) == 0; }));
}

// However fast the finger goes, a drop is worn once; the style it replaced goes back to the
// shelf and can be carried and worn again.
TEST_F(DressupTest, ADropIsWornOnceAtAnySpeedAndTheReplacedItemCanBeCarriedAgain) {
    struct Case {
        float step;  // world units a frame
        int wait;    // frames before the press
    };
    const Case cases[] = {{0.05f, 0}, {0.3f, 1}, {0.8f, 2}, {1.6f, 0}, {1.6f, 1}, {3.f, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << ", wait " << c.wait);
        rt.SceneList().Load("4dressup");
        rt.Frame(Runtime::kFrameTime);
        scene = DressupScene::instance;
        GameObject& three = *scene->HairBtn[3];
        GameObject& two = *scene->HairBtn[2];
        EXPECT_EQ(CarryOntoThePet(rt, three, c.step, c.wait), 1);
        EXPECT_EQ(scene->HairRef->Get<SpriteDisplay>()->sprite, scene->HairSprt[3]);
        EXPECT_EQ(CarryOntoThePet(rt, two, c.step, c.wait), 1);
        EXPECT_EQ(scene->HairRef->Get<SpriteDisplay>()->sprite, scene->HairSprt[2]);
        ASSERT_TRUE(OnShelf(three));
        EXPECT_EQ(CarryOntoThePet(rt, three, c.step, c.wait), 1);
        EXPECT_EQ(scene->HairRef->Get<SpriteDisplay>()->sprite, scene->HairSprt[3]);
        EXPECT_EQ(CarryOntoThePet(rt, two, c.step, c.wait), 1);  // and the other way again
        EXPECT_EQ(scene->HairRef->Get<SpriteDisplay>()->sprite, scene->HairSprt[2]);
    }
}

// Per slot: whether a choice slides the next button in, and whether it sets the slot's
// paused tweens going again. Every button of the slot gets a looping turn, paused as a press
// pauses it; button 0 stays as the scene left it.
TEST_F(DressupTest, SlotsSlideTheNextButtonAndResumeTweensByTheTable) {
    struct Case {
        const char* tag;
        bool slides;
        bool resumes;
    };
    const Case cases[] = {{"hair", true, false}, {"naklce", false, false}, {"dress", false, true},
                          {"bag", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        rt.SceneList().Load("4dressup");
        rt.Frame(Runtime::kFrameTime);
        scene = DressupScene::instance;
        zone = rt.FindComponent<AllTrigger>();
        auto& buttons = Buttons(c.tag);
        for (size_t i = 1; i < buttons.size(); ++i) {
            Tween::RotateTo(*buttons[i], {.z = 90.f, .time = 1.f, .loop = LoopType::pingPong});
            Tween::Pause(*buttons[i]);
        }
        const Vec3 next = rt.Find("nextbtn")->Position();
        const float before = buttons[1]->LocalEulerAngles().z;
        Drop(*buttons[2]);
        rt.Advance(1.f - Runtime::kFrameTime);  // the slide's 1 s, counted from the drop; then it swings
        if (c.resumes) {
            EXPECT_NE(buttons[1]->LocalEulerAngles().z, before);
        } else {
            EXPECT_EQ(buttons[1]->LocalEulerAngles().z, before);
        }
        const Vec3 now = rt.Find("nextbtn")->Position();
        if (c.slides) {
            EXPECT_NEAR(now.x, 5.52f, 1e-3f);
            EXPECT_NEAR(now.y, 1.51f, 1e-3f);
            EXPECT_EQ(now.z, next.z);
        } else {
            EXPECT_EQ(now, next);
        }
        EXPECT_FALSE(buttons[0]->Get<SpriteDisplay>()->Enabled());
        EXPECT_EQ(buttons[0]->Get<dg>(), nullptr);
        EXPECT_EQ(Worn(c.tag).Get<SpriteDisplay>()->sprite, Sprites(c.tag)[2]);
    }
}

TEST_F(DressupTest, CompletionPlaysTheParticlesAndNoSoundAndSwingsOncePerHairChoice) {
    auto* particles = rt.Find("endpar")->Get<ParticleSystem>();
    const int sounds = SoundsPlayed();
    scene->endscene();
    EXPECT_TRUE(particles->IsPlaying());
    EXPECT_EQ(SoundsPlayed(), sounds);

    rt.SceneList().Load("4dressup");
    rt.Frame(Runtime::kFrameTime);
    scene = DressupScene::instance;
    zone = rt.FindComponent<AllTrigger>();
    Drop(*scene->HairBtn[1]);
    rt.Advance(1.1f);
    Drop(*scene->HairBtn[4]);
    rt.Advance(1.1f);
    EXPECT_EQ(rt.Find("nextbtn")->GetAll<rightarrow>().size(), 2u);
}

TEST_F(DressupTest, ASingleButtonListChangesNoButtonAndHairStillCompletes) {
    GameObject& only = *scene->HairBtn[0];
    scene->HairBtn.resize(1);
    only.Get<SpriteDisplay>()->SetEnabled(true);
    zone->HitObjNo = 0;
    scene->HairWorking();
    rt.Advance(1.f);
    EXPECT_TRUE(only.Get<SpriteDisplay>()->Enabled());
    EXPECT_EQ(only.Get<dg>(), nullptr);
    EXPECT_NEAR(rt.Find("nextbtn")->Position().x, 5.52f, 1e-3f);
}

// An item whose name picks no sprite of its slot is ignored after the entry line.
TEST_F(DressupTest, ItemsNamingNoSpriteOfTheirSlotAreIgnored) {
    GameObject& item = *scene->DressBtn[1];
    const Sprite* worn = scene->DressRef->Get<SpriteDisplay>()->sprite;
    for (const char* name : {"x", "9", "5", "-1", "2a", ""}) {
        SCOPED_TRACE(name);
        item.SetName(name);
        LogCapture log;
        Drop(item);
        EXPECT_TRUE(log.Has(std::string("hit is::") + name));
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(scene->DressRef->Get<SpriteDisplay>()->sprite, worn);
        EXPECT_NE(item.Get<dg>(), nullptr);
    }
}

// A dress named "3" is worn and snaps home with the sorting order dg recorded,
// even while the finger still holds it far from its place.
TEST_F(DressupTest, HeldDressThreeIsWornAndSnapsHome) {
    GameObject& dress = *scene->DressBtn[3];
    const Vec3 home = dress.Position();
    Input& input = rt.InputQueue();
    input.Push({InputEvent::Kind::Down, {home.x, home.y}});
    rt.Frame(Runtime::kFrameTime);
    input.Push({InputEvent::Kind::Move, {home.x - 2.f, home.y}});
    rt.Frame(Runtime::kFrameTime);
    ASSERT_EQ(dress.Get<SpriteDisplay>()->sortingOrder, 50);
    LogCapture log;
    Drop(dress);
    EXPECT_TRUE(log.Has("HitObjNo:3"));
    EXPECT_EQ(zone->HitObjNo, 3);
    EXPECT_EQ(zone->HitObjName, "3");
    EXPECT_EQ(scene->DressRef->Get<SpriteDisplay>()->sprite, scene->DressSprt[3]);
    EXPECT_NEAR(dress.LocalPosition().x, home.x, 1e-5f);
    EXPECT_NEAR(dress.LocalPosition().y, home.y, 1e-5f);
    EXPECT_EQ(dress.Get<SpriteDisplay>()->sortingOrder, 12);
    input.Push({InputEvent::Kind::Move, {home.x - 3.f, home.y}});  // the finger goes on; the dress stays
    rt.Frame(Runtime::kFrameTime);
    EXPECT_NEAR(dress.LocalPosition().x, home.x, 1e-5f);
}

TEST_F(DressupTest, ItemWithoutDgIsWornWhereItIs) {
    GameObject& bag = *scene->BagBtn[4];
    bag.Remove<dg>();
    rt.Frame(Runtime::kFrameTime);
    bag.SetLocalPosition({0.5f, -2.f, 0.f});
    Drop(bag);
    EXPECT_EQ(scene->BagRef->Get<SpriteDisplay>()->sprite, scene->BagSprt[4]);
    EXPECT_EQ(bag.LocalPosition(), (Vec3{0.5f, -2.f, 0.f}));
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

TEST_F(DressupTest, HomeLoadsSelectionAndThenAsksForAVideo) {
    std::vector<std::string> order;
    RecordingVideos videos(order, rt);
    AdmobIntilization::_instance = &videos;
    const size_t before = rt.SceneList().Requests().size();
    scene->OnClickHome();
    AdmobIntilization::_instance = nullptr;
    ASSERT_EQ(rt.SceneList().Requests().size(), before + 1);
    EXPECT_EQ(rt.SceneList().Requests().back(), "Selection");
    EXPECT_EQ(order, std::vector<std::string>{"video after " + std::to_string(before + 1) + " load"});
}

}  // namespace
}  // namespace pawlour
