// Scene loading: a scene switch must fit in one frame (goal: 5 ms).
//
// The scene measured is the largest file of data/scenes that loads. Until the activity
// scenes are there (or while their game components are not all built), a representative
// scene of about 150 objects is written to a temp folder instead, shaped like the bath:
// props, a parent of bubbles with colliders, tools with particle children, some 45 sound
// objects, hints, buttons with references, animated decorations. It uses the project's
// own sprites and sounds. The label says which scene was measured.
#include <benchmark/benchmark.h>
#include "platform/build_tree.h"
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/runtime.h"
#include "platform/scene_loader.h"

namespace pawlour {
namespace {
namespace fs = std::filesystem;
using json = nlohmann::json;

// Names of the files in `folder` of the project's data with extension `ext`, sorted.
std::vector<std::string> AssetNames(const char* folder, const char* ext) {
    std::vector<std::string> names;
    const fs::path dir = fs::path(PAWLOUR_DATA_DIR) / folder;
    if (fs::exists(dir))
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ext) names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

json Generated() {
    const auto sprites = AssetNames("art", ".svg");
    const auto sounds = AssetNames("sounds", ".ogg");
    size_t nextSprite = 0;
    auto sprite = [&](int order, bool on = true) {
        json c = {{"type", "SpriteDisplay"}, {"sortingOrder", order}, {"color", {1, 1, 1, 0.5}}};
        if (!sprites.empty()) c["sprite"] = sprites[nextSprite++ % sprites.size()];
        if (!on) c["enabled"] = false;
        return c;
    };
    auto collider = [] { return json{{"type", "BoxCollider"}, {"size", {1, 1, 1}}, {"offset", {0, 0.1, 0}}}; };
    auto object = [](const std::string& name, double x, double y, json components) {
        return json{{"name", name}, {"position", {x, y, 0}}, {"components", std::move(components)}};
    };
    json objects = json::array();
    objects.push_back(object("MainCamera", 0, 0, {{{"type", "Camera"}}}));
    objects.push_back(object("Background", 0, 0, {sprite(0)}));
    for (int i = 0; i < 30; ++i) objects.push_back(object("Prop" + std::to_string(i), i * 0.3 - 4, 1, {sprite(i % 10)}));
    json bubbles = object("BubbleParent", 0, 0, json::array());
    bubbles["active"] = false;
    for (int i = 0; i < 12; ++i)
        bubbles["children"].push_back(object("Bubble" + std::to_string(i), i * 0.4 - 2, 2, {sprite(7), collider()}));
    objects.push_back(bubbles);
    for (int i = 0; i < 10; ++i) {
        json tool = object("Tool" + std::to_string(i), i - 5, -3, {sprite(12), collider()});
        tool["tag"] = "tool" + std::to_string(i);
        tool["children"].push_back(object("Tool" + std::to_string(i) + "Fx", 0, 0.9,
                                          {{{"type", "ParticleSystem"}, {"rate", 40}, {"lifetime", 1.0},
                                            {"speed", 1.5}, {"direction", -90}, {"spread", 20}, {"gravity", 7},
                                            {"startColor", {1, 0.6, 0.8, 1}}, {"endColor", {1, 0.7, 0.85, 0.6}},
                                            {"shapeSize", {0.5, 0.1}}, {"sortingOrder", 20}}}));
        objects.push_back(tool);
    }
    for (int i = 0; i < 45; ++i) {
        json source = {{"type", "AudioSource"}, {"loop", i == 0}};
        if (!sounds.empty()) source["clip"] = sounds[static_cast<size_t>(i) % sounds.size()];
        objects.push_back(object("Sound" + std::to_string(i), 0, 0, {source}));
    }
    for (int i = 0; i < 12; ++i) objects.push_back(object("Hint" + std::to_string(i), i * 0.5, 1.6, {sprite(15, false)}));
    for (int i = 0; i < 6; ++i)
        objects.push_back(object("Button" + std::to_string(i), 8, i - 3,
                                 {sprite(30), collider(),
                                  {{"type", "SpriteButton"}, {"target", "Tool" + std::to_string(i)},
                                   {"operation", "OnClickNext"}, {"ButtonNumber", i}}}));
    const json wave = {{{"name", "Wave"},
                        {"tracks",
                         {{{"property", "Position"}, {"keys", {{0, {0, -3.9, 0}}, {1, {0.06, -3.84, 0}}, {2, {0, -3.9, 0}}}}},
                          {{"property", "Alpha"}, {"keys", {{0, 1}, {1, 0.6}, {2, 1}}}}}}}};
    for (int i = 0; i < 21; ++i)
        objects.push_back(object("Deco" + std::to_string(i), i * 0.2, -4,
                                 {sprite(2), {{"type", "Animator"}, {"enabled", i % 2 == 0}, {"states", wave}}}));
    return {{"objects", objects}};
}

// The scene to measure: the largest file of data/scenes that loads, else the generated one.
struct Subject {
    std::string dataDir;
    std::string name;
    std::string label;
    fs::path madeDir;  ///< the temp folder of a generated scene, removed at exit
    ~Subject() {
        std::error_code ec;
        if (!madeDir.empty()) fs::remove_all(madeDir, ec);
    }
};

Subject PickScene() {
    const fs::path scenes = fs::path(PAWLOUR_DATA_DIR) / "scenes";
    std::vector<fs::path> files;
    if (fs::exists(scenes))
        for (auto& e : fs::directory_iterator(scenes))
            if (e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end(), [](auto& a, auto& b) { return fs::file_size(a) > fs::file_size(b); });
    for (const fs::path& f : files) {
        Runtime probe;
        if (!LoadSceneFile(probe, f.string())) return {PAWLOUR_DATA_DIR, f.stem().string(), f.filename().string(), {}};
    }
    const fs::path dir = fs::temp_directory_path() / ("pawlour-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "Generated.json") << Generated().dump(1);
    // Assets from the project: the generated file names them.
    for (const char* folder : {"art", "sounds"}) {
        std::error_code ec;
        fs::create_directory_symlink(fs::path(PAWLOUR_DATA_DIR) / folder, dir / folder, ec);
    }
    return {dir.string(), "Generated", "generated, 150 objects", dir};
}

const Subject& Scene() {
    static const Subject subject = PickScene();
    return subject;
}

// Switching to the scene in a running game: the frame that unloads the old copy, reads and
// builds the file and starts its components. Assets are loaded once per game, so from the
// second switch on they come from memory.
void BM_LoadScene(benchmark::State& state) {
    const Subject& s = Scene();
    Runtime rt;
    rt.AssetLibrary().SetDataDir(s.dataDir);
    const std::string path = s.dataDir + "/scenes/" + s.name + ".json";
    rt.SceneList().SetBuild({s.name});
    rt.SceneList().SetBuilder([&path](Runtime& r, const std::string&) { return LoadSceneFile(r, path); });
    for (auto _ : state) {
        rt.SceneList().Load(s.name);
        rt.Frame(Runtime::kFrameTime);
        if (rt.SceneList().LastError()) {
            state.SkipWithError(rt.SceneList().LastError()->c_str());
            break;
        }
    }
    state.SetLabel(s.label);
    state.counters["objects"] = static_cast<double>(rt.Objects().size());
}
BENCHMARK(BM_LoadScene)->Unit(benchmark::kMillisecond);

// The first load of a game: a fresh runtime, every sprite and clip read from its file.
void BM_LoadSceneCold(benchmark::State& state) {
    const Subject& s = Scene();
    const std::string path = s.dataDir + "/scenes/" + s.name + ".json";
    for (auto _ : state) {
        Runtime rt;
        rt.AssetLibrary().SetDataDir(s.dataDir);
        if (auto error = LoadSceneFile(rt, path)) {
            state.SkipWithError(error->c_str());
            break;
        }
        rt.Frame(Runtime::kFrameTime);
    }
    state.SetLabel(s.label);
}
BENCHMARK(BM_LoadSceneCold)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pawlour
