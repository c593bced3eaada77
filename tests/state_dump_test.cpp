// State dumps (--dump FILE --at S): what they say about the bath, when they are written, and
// that writing them changes nothing in the game.
#include <gtest/gtest.h>
#include "platform/build_tree.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/state_dump.h"
#include "platform/components.h"
#include "platform/runtime.h"
#include "exe_fixture.h"

namespace pawlour {
namespace {

using apptest::ExeRun;
using apptest::RunPawlour;
using apptest::TempDir;
using nlohmann::json;

const json* FindObject(const json& dump, const std::string& path) {
    for (const json& o : dump["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

std::optional<Options> Parse(std::vector<std::string> args, int& code) {
    args.insert(args.begin(), "pawlour");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return ParseOptions(static_cast<int>(argv.size()), argv.data(), code);
}

// The n-th --at belongs to the n-th --screenshot or --dump, whichever kind it is.
TEST(StateDumpOptionsTest, EachAtBelongsToTheOutputOptionBeforeItInOrder) {
    int code = -1;
    auto o = Parse({"--dump", "a.json", "--screenshot", "b.png", "--dump", "c.json", "--at", "1", "--at", "2",
                    "--at", "3"},
                   code);
    ASSERT_TRUE(o);
    ASSERT_EQ(o->dumps.size(), 2u);
    ASSERT_EQ(o->screenshots.size(), 1u);
    EXPECT_EQ(o->dumps[0].file, "a.json");
    EXPECT_EQ(o->dumps[0].at, 1.0);
    EXPECT_EQ(o->screenshots[0].file, "b.png");
    EXPECT_EQ(o->screenshots[0].at, 2.0);
    EXPECT_EQ(o->dumps[1].file, "c.json");
    EXPECT_EQ(o->dumps[1].at, 3.0);

    for (const auto& bad : std::vector<std::vector<std::string>>{
             {"--dump", "a.json"},                                  // no time
             {"--dump", "a.json", "--at", "1", "--at", "2"},        // a time too many
             {"--seconds", "5", "--dump", "a.json", "--at", "6"}})  // after the end
    {
        code = -1;
        EXPECT_FALSE(Parse(bad, code)) << bad.back();
        EXPECT_EQ(code, 2);
    }
}

// A text holding bytes that are not UTF-8 (as a name from outside may) still dumps as JSON.
TEST(StateDumpTest, TextsThatAreNotUtf8StillDumpAsValidJson) {
    Runtime rt;
    rt.Create(std::string("Tile\xff")).Add<UIText>().text = std::string("Kitty\xc3\n\"Caf\xe9\"\x01", 14);
    const json dump = json::parse(SceneStateJson(rt));  // throws on bad UTF-8
    const std::string text = dump.dump();
    EXPECT_NE(text.find("Tile\xef\xbf\xbd"), std::string::npos) << text;
    EXPECT_NE(text.find("Kitty\xef\xbf\xbd\\n\\\"Caf\xef\xbf\xbd\\\"\\u0001"), std::string::npos) << text;
}

// The demo played by the executable, dumped mid-soap and when the next button has landed.
TEST(StateDumpTest, BathDumpsShowTheValveTheWaterTheLatherAndTheNextButton) {
    TempDir dir;
    const ExeRun run = RunPawlour(dir, "--headless --scene 1bathing --autoplay --dump mid.json --at 45 "
                                       "--dump end.json --at 73.217");
    ASSERT_EQ(run.code, 0) << run.err;
    const json mid = json::parse(apptest::ReadWhole(dir.File("mid.json")));
    const json end = json::parse(apptest::ReadWhole(dir.File("end.json")));
    EXPECT_EQ(mid["scene"], "1bathing");
    EXPECT_NEAR(mid["time"].get<double>(), 45.0, 0.02);
    EXPECT_EQ(mid["time_scale"], 1.0);
    EXPECT_EQ(mid["volume"], 1.0);

    struct Seen {
        const json& dump;
        const char* path;
        std::function<float(const json&)> value;  // read back as the float the game holds
        float want;
    };
    const auto z = [](const json& o) { return o["rotation"][2].get<float>(); };
    const auto yScale = [](const json& o) { return o["local_scale"][1].get<float>(); };
    const auto alpha = [](const json& o) { return o["alpha"].get<float>(); };
    const auto x = [](const json& o) { return o["position"][0].get<float>(); };
    const auto y = [](const json& o) { return o["position"][1].get<float>(); };
    const std::vector<Seen> seen = {
        {mid, "ShawerValve", z, 360.0},  // turned back off the shorter way, from -150
        {mid, "TubWater", yScale, 1.0},  // full
        {mid, "SoapMask", alpha, 0.1f + 0.1f + 0.1f + 0.1f},  // four rubs of the soap
        {end, "TubWater", yScale, 0.0},  // drained
        {end, "SoapMask", alpha, 0.0},   // rinsed
        {end, "nextbtn", x, 5.52f},
        {end, "nextbtn", y, 2.81f},
    };
    for (const Seen& s : seen) {
        const json* o = FindObject(s.dump, s.path);
        ASSERT_NE(o, nullptr) << s.path;
        EXPECT_EQ(s.value(*o), s.want) << s.path << " at " << s.dump["time"];
    }
    const json* next = FindObject(end, "nextbtn");
    EXPECT_TRUE((*next)["button"]["enabled"]);
    EXPECT_TRUE((*next)["active_in_hierarchy"]);
    EXPECT_EQ((*next)["components"].back(), (json{{"class", "rightarrow"}, {"enabled", true}}));
}

// The text itself: a float with the digits that read back to it, a whole number without a
// fraction, keys in the order written, one object a line, and a name that is not UTF-8
// written with a replacement character instead of ending the run.
TEST(StateDumpTest, FloatsKeepTheirShortestDigitsAndEachObjectItsLine) {
    Runtime rt;
    GameObject& duck = rt.Create("Duck");
    duck.SetLocalPosition({0.1f, 2.f, -3.75f});
    rt.Create("Bad\xff");
    const std::string text = SceneStateJson(rt);
    EXPECT_EQ(text.rfind("{\"time\":0,\"scaled_time\":0,\"scene\":", 0), 0u) << text;
    EXPECT_NE(text.find("\n{\"path\":\"Duck\",\"name\":\"Duck\",\"tag\":\"Untagged\",\"active\":true,"
                        "\"active_in_hierarchy\":true,\"position\":[0.1,2,-3.75],\"local_position\":[0.1,2,-3.75],"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\n,{\"path\":\"Bad\xef\xbf\xbd\""), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 4), "\n]}\n");
    EXPECT_EQ(json::parse(text, nullptr, false).is_discarded(), false);
}

void ScenePaths(const json& objects, const std::string& parent, std::vector<std::string>& paths) {
    for (const json& o : objects) {
        const std::string path = parent.empty() ? o["name"].get<std::string>() : parent + "/" + o["name"].get<std::string>();
        paths.push_back(path);
        if (o.contains("children")) ScenePaths(o["children"], path, paths);
    }
}

TEST(StateDumpTest, ADumpAtTheEndNamesEveryObjectOfTheSceneFile) {
    TempDir dir;
    // At 75 s the demo presses the next button and the choice of activities replaces the bath.
    const ExeRun run = RunPawlour(dir, "--headless --scene 1bathing --autoplay --seconds 80 --dump a.json --at 74.5");
    ASSERT_EQ(run.code, 0) << run.err;
    const json dump = json::parse(apptest::ReadWhole(dir.File("a.json")));
    std::set<std::string> dumped;
    for (const json& o : dump["objects"]) dumped.insert(o["path"]);
    std::vector<std::string> paths;
    ScenePaths(json::parse(apptest::ReadWhole(std::string(PAWLOUR_DATA_DIR) + "/scenes/1bathing.json"))["objects"], "",
               paths);
    ASSERT_GT(paths.size(), 50u);
    for (const std::string& p : paths) EXPECT_TRUE(dumped.count(p)) << p;
}

TEST(StateDumpTest, ADumpThatCannotBeWrittenIsOneLineAndExitTwo) {
    TempDir dir;
    for (const char* target : {"no-such-folder/a.json", "/dev/full"}) {
        SCOPED_TRACE(target);
        const ExeRun run = RunPawlour(dir, std::string("--headless --seconds 1 --dump ") + target + " --at 0.5");
        EXPECT_EQ(run.code, 2);
        const auto lines = ExeRun::Lines(run.err);
        ASSERT_EQ(lines.size(), 1u) << run.err;
        EXPECT_EQ(lines[0].rfind(std::string("pawlour: ") + target + ": cannot be written (", 0), 0u) << lines[0];
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("no-such-folder")));
}

// Log lines and the picture at the same moment are the same with and without dumps.
TEST(StateDumpTest, DumpingChangesNothingInTheGame) {
    TempDir dir;
    const std::string common = "--headless --scene 1bathing --autoplay --seconds 50 --log-times --seed 7 ";
    const ExeRun plain = RunPawlour(dir, common + "--screenshot plain.png --at 45");
    const ExeRun dumped =
        RunPawlour(dir, common + "--dump d1.json --at 20 --screenshot dumped.png --at 45 --dump d2.json --at 45");
    ASSERT_EQ(plain.code, 0) << plain.err;
    ASSERT_EQ(dumped.code, 0) << dumped.err;
    EXPECT_GT(ExeRun::Lines(plain.out).size(), 20u);
    EXPECT_EQ(plain.out, dumped.out);
    const std::string a = apptest::ReadWhole(dir.File("plain.png")), b = apptest::ReadWhole(dir.File("dumped.png"));
    EXPECT_FALSE(a.empty());
    EXPECT_TRUE(a == b) << "the screenshots differ";
    EXPECT_TRUE(json::accept(apptest::ReadWhole(dir.File("d1.json"))));
}

}  // namespace
}  // namespace pawlour
