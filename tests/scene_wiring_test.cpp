// Scene wiring checked at load: each fault is one line naming the file, the object, the
// component and the field or operation, never a crash; at a load during play the running
// scene keeps running. The executable exits 2 on a bath file with a wiring fault.
#include <gtest/gtest.h>
#include "tests/build_tree_paths.h"
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "effects/timed_effects.h"
#include "platform/components.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene_catalogue.h"
#include "platform/scene_loader.h"

namespace pawlour {

namespace fs = std::filesystem;

// A tap: its spout sprays, it fills cups that sit on spots, and a button number picks a prize.
class WiringTap : public Component {
    PAWLOUR_COMPONENT(WiringTap)
public:
    GameObject* Spout = nullptr;
    GameObject* Glow = nullptr;  ///< may be left out
    std::vector<GameObject*> Cups;
    std::vector<GameObject*> Spots;   ///< one per cup
    std::vector<GameObject*> Prizes;  ///< indexed by the number that Win is given
    // Counts calls of Turn, which is how the tests see that a button press arrived.
    int turns = 0;

    void Turn() { ++turns; }
    // The body is empty because only the int parameter matters: it lets a button number be checked
    // against Prizes at load.
    void Win(int /*prize*/) {}
};

// Declares the rules that the fault cases break one by one. A field not marked optional must be
// present and not null, and for a list that holds for its entries too.
PAWLOUR_REGISTER(WiringTap, c) {
    PAWLOUR_FIELDS(c, Spout, Glow, Cups, Spots, Prizes);
    // An existing object is not enough: pointing Spout at "Cup", which has no ParticleSystem, is
    // refused.
    c.Carrying<ParticleSystem>("Spout");
    c.Optional("Glow");
    // The good scene has one cup and one spot. With Spots emptied, 0 entries against 1 is a fault.
    c.On("Spots").AtLeastAsLongAs("Cups");
    // Ties the number a button passes to Win to the length of this list. With two prizes,
    // ButtonNumber 1 is accepted and 2 is reported as past the end.
    c.Optional("Prizes").IndexedBy("Win");
    // Buttons and completion fields refer to operations by these names, so "Trun" is found on no
    // component and fails at load.
    PAWLOUR_OPS(c, Turn, Win);
}

// A fade whose completion invokes an operation by name on its target (null: its own object).
class WiringFade : public Component {
    PAWLOUR_COMPONENT(WiringFade)
public:
    GameObject* target = nullptr;
    std::string onComplete;
};

PAWLOUR_REGISTER(WiringFade, c) {
    c.Field("target", &WiringFade::target).Optional();
    // The name is looked up on whatever object "target" refers to, so the two fields are checked
    // together.
    c.Field("onComplete", &WiringFade::onComplete).OperationOn("target");
}

namespace {

// A file that is wired right: the cases below change one thing each.
nlohmann::json GoodScene() {
    // Parsed afresh on each call, so a caller may change its copy freely. Prizes has two entries
    // and Ribbon passes 1, the last valid index, so raising that number by one is enough to cause
    // a fault.
    return nlohmann::json::parse(R"({"objects": [
      {"name": "Tap", "components": [{"type": "WiringTap", "Spout": "Spout", "Cups": ["Cup"], "Spots": ["Spot"],
                                      "Prizes": ["Cup", "Spot"]}]},
      {"name": "Spout", "components": [{"type": "ParticleSystem"}]},
      {"name": "Cup"}, {"name": "Spot"},
      {"name": "Handle", "components": [{"type": "SpriteButton", "target": "Tap", "operation": "Turn"}]},
      {"name": "Ribbon", "components": [{"type": "SpriteButton", "target": "Tap", "operation": "Win", "ButtonNumber": 1}]},
      {"name": "Fade", "components": [{"type": "WiringFade", "target": "Tap", "onComplete": "Turn"}]}
    ]})");
}

// Returns a reference into the given scene, so edits through it change the document itself. It
// takes the object's first component and searches only the top-level list, which is enough for the
// flat good scene. An unknown name throws, so a mistyped case cannot pass unnoticed.
nlohmann::json& ComponentOf(nlohmann::json& scene, const std::string& object) {
    for (auto& o : scene["objects"])
        if (o["name"] == object) return o["components"][0];
    throw std::runtime_error("no object " + object);
}

// One way to break the good scene, with the exact message expected for it. `change` edits the
// document in place before it is written out as text.
struct Fault {
    const char* what;
    std::function<void(nlohmann::json&)> change;
    std::string line;  ///< after the file's name
};

// One table serves both the direct load and the load during play, so a case added here is tested
// in both. Each text starts with the colon that follows the file's name, and the caller puts its
// own path in front.
const std::vector<Fault>& Faults() {
    static const std::vector<Fault> faults = {
        {"missing reference field", [](auto& s) { ComponentOf(s, "Tap").erase("Spout"); },
         ": object \"Tap\": component \"WiringTap\": missing field \"Spout\" (an object)"},
        {"reference to an object that does not exist", [](auto& s) { ComponentOf(s, "Tap")["Spout"] = "Faucet"; },
         ": object \"Tap\": component \"WiringTap\": field \"Spout\": no object at \"Faucet\""},
        {"required reference set to null", [](auto& s) { ComponentOf(s, "Tap")["Spout"] = nullptr; },
         ": object \"Tap\": component \"WiringTap\": field \"Spout\": null, but an object is required here"},
        {"null entry of a required list", [](auto& s) { ComponentOf(s, "Tap")["Cups"] = {"Cup", nullptr}; },
         ": object \"Tap\": component \"WiringTap\": field \"Cups\": item 1: null, but an object is required here"},
        {"wrong component kind", [](auto& s) { ComponentOf(s, "Tap")["Spout"] = "Cup"; },
         ": object \"Tap\": component \"WiringTap\": field \"Spout\": \"Cup\" has no ParticleSystem"},
        {"unknown operation on a button", [](auto& s) { ComponentOf(s, "Handle")["operation"] = "Trun"; },
         ": object \"Handle\": component \"SpriteButton\": field \"operation\": no component of \"Tap\" has an "
         "operation \"Trun\""},
        {"button without a target on an object that has not the operation",
         [](auto& s) { ComponentOf(s, "Handle").erase("target"); },
         ": object \"Handle\": component \"SpriteButton\": field \"operation\": no component of \"Handle\" has an "
         "operation \"Turn\""},
        {"button number for an operation that takes none",
         [](auto& s) { ComponentOf(s, "Handle")["ButtonNumber"] = 2; },
         ": object \"Handle\": component \"SpriteButton\": field \"operation\": \"Turn\" on \"Tap\" takes no int, and "
         "\"ButtonNumber\" passes 2"},
        {"unknown completion operation", [](auto& s) { ComponentOf(s, "Fade")["onComplete"] = "Trun"; },
         ": object \"Fade\": component \"WiringFade\": field \"onComplete\": no component of \"Tap\" has an "
         "operation \"Trun\""},
        {"button number past the end of the list it indexes",
         [](auto& s) { ComponentOf(s, "Ribbon")["ButtonNumber"] = 2; },
         ": object \"Ribbon\": component \"SpriteButton\": field \"ButtonNumber\": 2 is past the end of \"Prizes\" "
         "of WiringTap on \"Tap\" (2 entries)"},
        {"list shorter than the list it follows", [](auto& s) { ComponentOf(s, "Tap")["Spots"] = nlohmann::json::array(); },
         ": object \"Tap\": component \"WiringTap\": field \"Spots\": 0 entries, fewer than the 1 of \"Cups\""},
        {"list shorter than the indices its class reads",
         [](auto& s) { s["objects"].push_back({{"name", "Dots"}, {"components", {{{"type", "LoadingEffect"}, {"Obj", {"Cup", "Spot"}}}}}}); },
         ": object \"Dots\": component \"LoadingEffect\": field \"Obj\": 2 entries, and its class reads 3"},
    };
    return faults;
}

// Only a label for messages here: the scene's text is passed in directly, and this name is
// expected at the start of each fault line.
constexpr const char* kFile = "data/scenes/Tap.json";

TEST(SceneWiringTest, AWellWiredFileLoadsAndAnOptionalReferenceMayBeLeftOut) {
    Runtime rt;
    // An empty optional means that the load succeeded; otherwise it holds the fault line.
    ASSERT_EQ(LoadSceneText(rt, GoodScene().dump(), kFile), std::nullopt);
    rt.Frame(Runtime::kFrameTime);
    WiringTap* tap = rt.Find("Tap")->Get<WiringTap>();
    EXPECT_EQ(tap->Spout, rt.Find("Spout"));
    EXPECT_EQ(tap->Glow, nullptr);
    // Goes the whole way from the button through its target and operation name to Turn, so it
    // proves the wiring works and was not merely accepted.
    rt.Find("Handle")->Get<SpriteButton>()->Press();
    EXPECT_EQ(tap->turns, 1);
}

TEST(SceneWiringTest, EachFaultIsOneLineAndNothingIsBuilt) {
    for (const Fault& f : Faults()) {
        SCOPED_TRACE(f.what);
        nlohmann::json scene = GoodScene();
        f.change(scene);
        // A new runtime for each case, so an empty object list afterwards shows that this load
        // built nothing.
        Runtime rt;
        // Compares the entire line, and a load that wrongly succeeds fails too, because an empty
        // optional never equals a string.
        EXPECT_EQ(LoadSceneText(rt, scene.dump(), kFile), kFile + f.line);
        EXPECT_TRUE(rt.Objects().empty());
    }
}

// The same faults in a scene asked for during play: the file is refused before anything of
// the running scene goes, and that scene goes on running.
TEST(SceneWiringTest, AFaultyFileLoadedDuringPlayLeavesTheRunningSceneRunning) {
    // The process id keeps test processes running at the same time out of each other's folders.
    const fs::path dir = fs::temp_directory_path() / ("pawlour-wiring-" + std::to_string(::getpid()));
    fs::create_directories(dir / "scenes");
    // "Bad" is listed from the start, though its file is written only inside the loop, anew for
    // each fault. The temporary stream closes at the end of the statement, so the text is on disk
    // before anything reads it.
    std::ofstream(dir / "build.json") << R"({"scenes": ["Good", "Bad"]})";
    std::ofstream(dir / "scenes" / "Good.json") << GoodScene().dump();
    Runtime rt;
    std::string error;
    ASSERT_TRUE(SetUpScenes(rt, dir.string(), error)) << error;
    rt.SceneList().Load("Good");
    rt.Frame(Runtime::kFrameTime);
    ASSERT_FALSE(rt.SceneList().LastError());
    // Kept to compare with later: finding the same pointer after a refused load shows that the
    // scene was not torn down and rebuilt.
    GameObject* handle = rt.Find("Handle");
    ASSERT_NE(handle, nullptr);
    for (const Fault& f : Faults()) {
        SCOPED_TRACE(f.what);
        nlohmann::json scene = GoodScene();
        f.change(scene);
        std::ofstream(dir / "scenes" / "Bad.json") << scene.dump();
        // Created for each fault, after the file is written, so it holds just the lines logged by
        // this one load.
        LogCapture log;
        rt.SceneList().Load("Bad");
        rt.Frame(Runtime::kFrameTime);
        const std::string file = (dir / "scenes" / "Bad.json").string();
        // Comparing the whole list demands exactly one line; a second message would fail as well
        // as a wrong one.
        EXPECT_EQ(log.Lines(), std::vector<std::string>{file + f.line + "; the running scene keeps running"});
        // A load refused during play is reported through the log and leaves no error set here.
        EXPECT_FALSE(rt.SceneList().LastError());
        EXPECT_EQ(rt.SceneList().ActiveName(), "Good");
        EXPECT_EQ(rt.Find("Handle"), handle);  // the same object: nothing was unloaded
    }
    // Still playing: the button still reaches the tap.
    const int before = rt.Find("Tap")->Get<WiringTap>()->turns;
    // Uses the pointer taken before all the refused loads, and compares with the count just read,
    // so one press must add exactly one turn.
    handle->Get<SpriteButton>()->Press();
    EXPECT_EQ(rt.Find("Tap")->Get<WiringTap>()->turns, before + 1);
    fs::remove_all(dir);
}

// ---- The executable, on the bath ------------------------------------------------------------

// A copy of the game's data folder whose bath file is changed by `change`.
class BathDataCopy {
public:
    // Builds a data folder that the game can be pointed at, leaving the real one untouched. Only
    // the bath file differs from the original in content.
    explicit BathDataCopy(const std::function<void(nlohmann::json&)>& change) {
        dir_ = fs::temp_directory_path() / ("pawlour-bath-wiring-" + std::to_string(::getpid()));
        // Clears leftovers under the same name first, since copying a file or creating a link
        // fails when the destination already exists.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "scenes");
        const fs::path data = PAWLOUR_DATA_DIR;
        fs::copy_file(data / "build.json", dir_ / "build.json");
        // These folders are linked rather than copied, because the test changes nothing in them.
        for (const char* folder : {"art", "sounds", "demo"}) fs::create_directory_symlink(data / folder, dir_ / folder);
        std::ifstream in(data / "scenes" / "1bathing.json");
        nlohmann::json bath = nlohmann::json::parse(in);
        change(bath);
        std::ofstream(dir_ / "scenes" / "1bathing.json") << bath.dump(1);
    }
    // Removes the links themselves and not the folders they point to, so the real data survives.
    // The settings and error files that RunBath puts here go as well.
    ~BathDataCopy() { fs::remove_all(dir_); }
    [[nodiscard]] std::string Dir() const { return dir_.string(); }

private:
    fs::path dir_;
};

// The component of `type` on the object named `name`, anywhere in the tree.
nlohmann::json* FindComponent(nlohmann::json& objects, const std::string& name, const std::string& type) {
    // Depth first: an object's own components come before its children, and its children before
    // its next sibling. An object with the right name but without the wanted type does not end the
    // search. The pointer leads into the given tree, so changes through it alter the document.
    for (auto& o : objects) {
        if (o["name"] == name)
            for (auto& c : o["components"])
                if (c["type"] == type) return &c;
        if (o.contains("children"))
            if (auto* c = FindComponent(o["children"], name, type)) return c;
    }
    // Reached at each level that holds no match; the caller one level up then goes on to its next
    // object.
    return nullptr;
}

// The code stays -1 when the command did not exit normally, which cannot be mistaken for the
// expected 2.
struct Exit {
    int code = -1;
    std::string firstErrorLine;
};

// Starts the real executable on the given data folder and waits for it. Settings and standard
// error go inside that folder, so they vanish with it. If the game is still running after 60
// seconds, timeout ends it and returns 124, which the check for 2 also rejects.
Exit RunBath(const std::string& dataDir) {
    const std::string err = dataDir + "/stderr.txt";
    const std::string command = "timeout 60 " + std::string(PAWLOUR_BINARY) + " --headless --data '" + dataDir +
                                "' --settings '" + dataDir + "/settings.db' --scene 1bathing >/dev/null 2>'" + err + "'";
    const int status = std::system(command.c_str());
    Exit e;
    if (WIFEXITED(status)) e.code = WEXITSTATUS(status);
    std::ifstream in(err);
    // Only the first line is kept; it stays empty when nothing was written.
    std::getline(in, e.firstErrorLine);
    return e;
}

TEST(SceneWiringTest, TheGameRefusesABathWithoutItsValveOrWithAMisspeltOperation) {
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> change;
        // Just a part of the message, since the full line also holds the temporary folder's path
        // and the object.
        std::string line;
    };
    const Case cases[] = {
        {"valve field removed",
         [](nlohmann::json& bath) { FindComponent(bath["objects"], "BathScene", "BathScene")->erase("ShawerValve"); },
         "component \"BathScene\": missing field \"ShawerValve\" (an object)"},
        {"valve operation misspelt",
         [](nlohmann::json& bath) {
             (*FindComponent(bath["objects"], "ShawerValve", "SpriteButton"))["operation"] = "OnClickShowerValve";
         },
         "no component of \"BathScene\" has an operation \"OnClickShowerValve\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Destroyed at the end of each round, so the next case rebuilds the same folder from the
        // unchanged data.
        BathDataCopy data(c.change);
        const Exit e = RunBath(data.Dir());
        EXPECT_EQ(e.code, 2);
        // The start and the distinctive part are checked separately: first the program name and
        // the full path of the file, then the fault itself anywhere in the line.
        EXPECT_TRUE(e.firstErrorLine.starts_with("pawlour: " + data.Dir() + "/scenes/1bathing.json: object "))
            << e.firstErrorLine;
        EXPECT_NE(e.firstErrorLine.find(c.line), std::string::npos) << e.firstErrorLine;
    }
}

}  // namespace
}  // namespace pawlour
