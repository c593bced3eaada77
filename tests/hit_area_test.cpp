// Big enough for small fingers: everything a child presses or drags, in every scene of the
// build and in the parental gate, has a hit area of at least 1.5 x 1.5 world units as it is
// shown, and no two things that can be pressed at the same moment share a point.
#include <gtest/gtest.h>
#include "platform/build_tree.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "interaction/dg.h"
#include "interaction/dg1.h"
#include "platform/components.h"
#include "platform/input.h"
#include "platform/runtime.h"
#include "platform/scene_catalogue.h"
#include "platform/settings.h"
#include "scenes/bath_scene.h"
#include "scenes/dressup_scene.h"
#include "scenes/makeup_scene.h"
#include "scenes/spa_scene.h"
#include "common/parental_gate.h"

namespace pawlour {
namespace {

constexpr float kLeast = 1.5f;
constexpr float kSlack = 1e-4f;  // world bounds are computed in floats

// Tools that a controller arms at run time: the scene file gives them no dg of their own.
const std::map<std::string, std::vector<std::string>> kArmedTools = {
    {"1bathing", {"Toy1", "Toy2", "ShampooBtl", "SponchTool", "SoapTool", "TowlTool"}},
    {"2spa", {"brush1", "brush2", "brush3", "pimple-remover", "remover-opened", "shower", "cuecomber1",
              "cuecomber2"}},
    {"3makeup", {"BlushBrush", "LipStickIcon"}},
};

// The few deliberate overlaps, by scene and the two objects' names, each with its reason.
struct Overlap {
    const char* scene;
    const char* a;
    const char* b;
    const char* reason;
};
const Overlap kOverlaps[] = {
    {"2spa", "remover-opened", "shower",
     "the tweezers' and the shower's contact colliders meet by 0.06 at the shower's top; both are "
     "sized by what they touch on the face, which must not change"},
    {"1bathing at its end", "TowlTool", "camerabtn",
     "the towel waits there only until it is used, and the bath ends with its use, which puts it "
     "on the pet's head; here the end is called without the towel's step"},
};

bool Deliberate(const std::string& scene, const std::string& a, const std::string& b) {
    return std::any_of(std::begin(kOverlaps), std::end(kOverlaps), [&](const Overlap& o) {
        return scene.rfind(o.scene, 0) == 0 && ((a == o.a && b == o.b) || (a == o.b && b == o.a));
    });
}

// Templates are never shown themselves: their clones go where their spawner puts them.
const std::set<std::string> kTemplateHolders = {"Templates", "PromoTemplates"};

// A collider as it is shown: its centre, its two axes (unit length) and half extents along
// them, in world units; a rocking item's box turns with it.
struct Box {
    Vec2 centre;
    Vec2 axis[2];
    float half[2];
};

Box Of(const BoxCollider& box) {
    const Mat4& m = box.Object().LocalToWorld();
    const glm::vec4 c = m * glm::vec4(box.offset.x, box.offset.y, 0.f, 1.f);
    Box b{{c.x, c.y}, {}, {}};
    for (int i = 0; i < 2; ++i) {
        const Vec2 a{m[i].x, m[i].y};
        const float length = glm::length(a);
        b.axis[i] = length > 0.f ? a / length : Vec2{static_cast<float>(i == 0), static_cast<float>(i == 1)};
        b.half[i] = 0.5f * std::abs(box.size[i]) * length;
    }
    return b;
}

// Separating axes: two turned boxes share a point inside unless one of their four axes parts
// them (boxes that only touch along an edge share none).
bool Overlap(const Box& a, const Box& b) {
    const Vec2 d = b.centre - a.centre;
    for (const Box* owner : {&a, &b})
        for (const Vec2& axis : owner->axis) {
            float reach = 0.f;
            for (const Box* box : {&a, &b})
                for (int i = 0; i < 2; ++i) reach += box->half[i] * std::abs(glm::dot(box->axis[i], axis));
            if (std::abs(glm::dot(d, axis)) >= reach - kSlack) return false;
        }
    return true;
}

std::string PathOf(const GameObject& o) {
    return o.Parent() ? PathOf(*o.Parent()) + "/" + o.Name() : o.Name();
}

// The object whose hiding hides `o` with it: what shows together, shows at the same moment.
const GameObject* Layer(const GameObject& o) {
    const GameObject* layer = nullptr;
    for (const GameObject* p = &o; p; p = p->Parent())
        if (!p->ActiveSelf()) layer = p;
    return layer;
}

bool UnderTemplates(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->Parent())
        if (kTemplateHolders.count(p->Name())) return true;
    return false;
}

struct HitArea {
    const GameObject* object;
    std::vector<Box> boxes;  // every collider it can be pressed by
};

// A child's thing: a button, a dragged tool, or a tool its controller arms.
bool Pressed(const GameObject& o, const std::vector<std::string>& armed) {
    return o.Get<SpriteButton>() || o.Get<UIButton>() || o.Get<dg>() || o.Get<dg1>() ||
           std::find(armed.begin(), armed.end(), o.Name()) != armed.end();
}

std::vector<HitArea> HitAreas(const Runtime& rt, const std::vector<std::string>& armed) {
    std::vector<HitArea> areas;
    for (const GameObject* o : rt.Objects()) {
        if (o->IsRemoved() || !Pressed(*o, armed)) continue;
        HitArea area{o, {}};
        for (const BoxCollider* box : o->GetAll<BoxCollider>()) area.boxes.push_back(Of(*box));
        if (!area.boxes.empty()) areas.push_back(area);
    }
    return areas;
}

// Its largest box is at least kLeast on both sides.
bool BigEnough(const HitArea& h) {
    return std::any_of(h.boxes.begin(), h.boxes.end(), [](const Box& b) {
        return 2.f * b.half[0] >= kLeast - kSlack && 2.f * b.half[1] >= kLeast - kSlack;
    });
}

// Something wholly beyond the screen's edges (a tool parked off it, the next button before it
// slides in) cannot be pressed.
bool OnScreen(const HitArea& h) {
    constexpr float kHalfWidth = 5.f * 16.f / 9.f, kHalfHeight = 5.f;
    return std::any_of(h.boxes.begin(), h.boxes.end(), [](const Box& b) {
        float reach[2] = {0.f, 0.f};
        for (int i = 0; i < 2; ++i)
            for (int k = 0; k < 2; ++k) reach[k] += b.half[i] * std::abs(b.axis[i][k]);
        return std::abs(b.centre.x) - reach[0] < kHalfWidth && std::abs(b.centre.y) - reach[1] < kHalfHeight;
    });
}

bool Overlap(const HitArea& a, const HitArea& b) {
    for (const Box& x : a.boxes)
        for (const Box& y : b.boxes)
            if (Overlap(x, y)) return true;
    return false;
}

bool IsAncestor(const GameObject& a, const GameObject& b) {
    for (const GameObject* p = b.Parent(); p; p = p->Parent())
        if (p == &a) return true;
    return false;
}

void ExpectBigEnoughAndApart(const std::string& scene, const std::vector<HitArea>& areas) {
    for (const HitArea& h : areas) EXPECT_TRUE(BigEnough(h)) << scene << ": " << PathOf(*h.object) << " is too small";
    for (size_t i = 0; i < areas.size(); ++i)
        for (size_t j = i + 1; j < areas.size(); ++j) {
            const GameObject& a = *areas[i].object;
            const GameObject& b = *areas[j].object;
            if (Layer(a) != Layer(b) || UnderTemplates(a) || IsAncestor(a, b) || IsAncestor(b, a)) continue;
            if (!OnScreen(areas[i]) || !OnScreen(areas[j])) continue;
            if (Deliberate(scene, a.Name(), b.Name())) continue;
            EXPECT_FALSE(Overlap(areas[i], areas[j]))
                << scene << ": " << PathOf(a) << " and " << PathOf(b) << " can be pressed at once and overlap";
        }
}

Component* Controller(const std::string& scene) {
    if (scene == "1bathing") return BathScene::instance;
    if (scene == "2spa") return SpaScene::instance;
    if (scene == "3makeup") return MakupScene::instance;
    if (scene == "4dressup") return DressupScene::instance;
    return nullptr;
}

TEST(HitAreaTest, EverySceneFilesPressedThingsAreBigEnoughAndApart) {
    Runtime rt;
    std::string error;
    ASSERT_TRUE(SetUpScenes(rt, PAWLOUR_DATA_DIR, error)) << error;
    rt.Settings().SetInt("privacy", 1);  // no consent panel over the main menu
    for (const std::string& scene : rt.SceneList().Build()) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(rt.SceneList().Load(scene));
        rt.Frame(Runtime::kFrameTime);
        if (rt.SceneList().ActiveName() != scene) continue;  // a scene built in code that moved on
        if (scene == "MainMenu") {
            // The option row rests folded under the gear; it is pressed once the gear unfolds it,
            // after the title and the play button have slid in.
            rt.Advance(3.f);
            const Vec3 gear = rt.Find("setting")->Position();
            rt.InputQueue().Push({InputEvent::Kind::Down, {gear.x, gear.y}});
            rt.Frame(Runtime::kFrameTime);
            rt.InputQueue().Push({InputEvent::Kind::Up, {gear.x, gear.y}});
            rt.Advance(2.f);
        }
        const auto armed = kArmedTools.count(scene) ? kArmedTools.at(scene) : std::vector<std::string>{};
        ExpectBigEnoughAndApart(scene, HitAreas(rt, armed));
        // An activity's end brings the next and camera buttons in, among the tools at rest.
        if (Component* controller = Controller(scene)) {
            controller->Object().SendMessage("endscene");
            rt.Advance(1.5f);
            ExpectBigEnoughAndApart(scene + " at its end", HitAreas(rt, armed));
        }
    }
}

TEST(HitAreaTest, TheParentalGatesKeysAreBigEnoughAndApart) {
    Runtime rt;
    std::string error;
    ASSERT_TRUE(SetUpScenes(rt, PAWLOUR_DATA_DIR, error)) << error;
    ASSERT_TRUE(rt.SceneList().Load("Selection"));
    rt.Frame(Runtime::kFrameTime);
    ThroughParentalGate([] {});
    rt.Frame(Runtime::kFrameTime);
    ASSERT_NE(ParentalGate::Showing(), nullptr);
    std::vector<HitArea> keys;
    for (const HitArea& h : HitAreas(rt, {}))
        if (IsAncestor(ParentalGate::Showing()->Object(), *h.object)) keys.push_back(h);
    EXPECT_EQ(keys.size(), 11u);  // ten digits and the cancel button
    ExpectBigEnoughAndApart("the parental gate", keys);
}

}  // namespace
}  // namespace pawlour
