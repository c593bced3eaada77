// The face-zone handler: its log line on every entry, and the running scene's rows picked
// by exact name, on entry and on every physics step a collider stays.
#include <gtest/gtest.h>
#include "platform/build_tree.h"

#include <optional>
#include <string>

#include "interaction/wash_triggers.h"
#include "platform/components.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene_catalogue.h"

namespace pawlour {
namespace {

int enters = 0;
int stays = 0;

[[maybe_unused]] const bool kRows = WashTrigger::AddSceneRows("WashRowsRoom", {
    .enter = [](WashTrigger&, GameObject& entering) { enters += entering.Tag() == "wet"; },
    .stay = [](WashTrigger&, GameObject&) { ++stays; },
});

// A zone with the handler and a tool that waits off to the side.
std::optional<std::string> BuildRoom(Runtime& rt) {
    GameObject& zone = rt.Create("Face");
    zone.Add<BoxCollider>();
    zone.Add<WashTrigger>();
    GameObject& tool = rt.Create("Sponge");
    tool.SetTag("wet");
    tool.Add<BoxCollider>();
    tool.SetPosition({5.f, 0.f, 0.f});
    return std::nullopt;
}

class WashTriggerTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(SetUpScenes(rt, PAWLOUR_DATA_DIR, error)) << error;
        RegisterCodeScene("WashRowsRoom", BuildRoom);
        RegisterCodeScene("DryRoom", BuildRoom);  // the same zone, no rows
        rt.SceneList().SetBuild({"WashRowsRoom", "DryRoom"});
        rt.SceneList().Load(GetParam());
        rt.Frame(Runtime::kFrameTime);
        ASSERT_NE(rt.Find("Sponge"), nullptr);
        enters = stays = 0;
    }
    Runtime rt;
};

TEST_P(WashTriggerTest, LogsEveryEntryAndRunsOnlyTheRunningScenesRows) {
    const bool hasRows = std::string(GetParam()) == "WashRowsRoom";
    LogCapture log;
    rt.Find("Sponge")->SetPosition({0.f, 0.f, 0.f});
    rt.Advance(0.5f);  // 25 physics steps inside the zone
    EXPECT_EQ(log.Count("Cocumber hit is::Sponge"), 1);
    EXPECT_EQ(enters, hasRows ? 1 : 0);
    EXPECT_EQ(stays, hasRows ? 24 : 0);  // every step after the one it came in on
}

INSTANTIATE_TEST_SUITE_P(Scenes, WashTriggerTest, ::testing::Values("WashRowsRoom", "DryRoom"));

}  // namespace
}  // namespace pawlour
