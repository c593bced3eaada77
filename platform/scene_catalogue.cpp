/*
 * Decides which scenes a run may load and how each is built. SetUpScenes reads the build list and
 * the optional follower table into locals and checks both before it touches the runtime, so a bad
 * build.json changes nothing there. It then installs a preparer that turns a scene name into a
 * build function, taken from the registry of code scenes or made from the scene's JSON file. The
 * registry is looked up at each preparation, so a code scene may be registered after set-up, but
 * before it is first asked for.
 */
#include "platform/scene_catalogue.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/assets.h"
#include "platform/file_read.h"
#include "platform/runtime.h"
#include "platform/scene_loader.h"

namespace pawlour {
namespace {

// A function-local static is made on first use, so a scene can be registered from another file's
// static initialiser, whatever the order.
std::map<std::string, SceneBuildFn>& CodeScenes() {
    static std::map<std::string, SceneBuildFn> scenes;
    return scenes;
}

// "next": {"A": ["B", "C"], ...}: the scenes that may follow each scene, all of the build.
// Returns an error line, or nothing.
std::optional<std::string> ReadFollowers(const nlohmann::json& doc, const std::vector<std::string>& build,
                                         std::unordered_map<std::string, std::vector<std::string>>& out) {
    if (!doc.contains("next")) return std::nullopt;
    const nlohmann::json& next = doc["next"];
    if (!next.is_object()) return "\"next\" must be an object of scene names and lists of them";
    auto inBuild = [&](const std::string& n) { return std::find(build.begin(), build.end(), n) != build.end(); };
    for (auto& [from, to] : next.items()) {
        // Both ends must be in the build: with scenes A and B, a key "C" is refused here and "A":
        // ["C"] below.
        if (!inBuild(from)) return "\"next\" names \"" + from + "\", which the build does not list";
        if (!to.is_array()) return "\"next\": \"" + from + "\" must be a list of scene names";
        for (auto& n : to) {
            if (!n.is_string() || !inBuild(n.get<std::string>()))
                return "\"next\": \"" + from + "\" lists " + n.dump() + ", which is not a scene of the build";
            // An empty list passes but leaves no entry in `out`, since the first follower makes
            // the key.
            out[from].push_back(n.get<std::string>());
        }
    }
    return std::nullopt;
}

}  // namespace

void RegisterCodeScene(const std::string& name, SceneBuildFn build) { CodeScenes()[name] = std::move(build); }

bool SetUpScenes(Runtime& rt, const std::string& dataDir, std::string& error) {
    const std::string path = dataDir + "/build.json";
    std::string why;
    const auto text = ReadFileCapped(path, kSceneFileCap, why);
    if (!text) {
        error = path + ": " + why;
        return false;
    }
    // With exceptions off, malformed text comes back as a discarded value, which the next check
    // refuses.
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
        error = path + ": expected an object with a \"scenes\" list of names";
        return false;
    }
    std::vector<std::string> names;
    for (auto& n : doc["scenes"]) {
        if (!n.is_string()) {
            error = path + ": every entry of \"scenes\" must be a name";
            return false;
        }
        names.push_back(n.get<std::string>());
    }
    if (names.empty()) {
        error = path + ": the build lists no scene";
        return false;
    }
    std::unordered_map<std::string, std::vector<std::string>> followers;
    if (auto why = ReadFollowers(doc, names, followers)) {
        error = path + ": " + *why;
        return false;
    }
    rt.SceneList().SetBuild(std::move(names));
    rt.SceneList().SetFollowers(std::move(followers));
    rt.AssetLibrary().SetDataDir(dataDir);
    // A scene file is read and checked before the running scene goes (Scenes::SetPreparer).
    rt.SceneList().SetPreparer([dataDir](Runtime& r, const std::string& name) -> Scenes::Prepared {
        auto it = CodeScenes().find(name);
        if (it != CodeScenes().end()) return {std::nullopt, it->second};
        SceneFile file;
        if (auto error = ReadSceneFile(r.AssetLibrary(), dataDir + "/scenes/" + name + ".json", file))
            return {error, nullptr};
        // The closure keeps its own copy of the SceneFile, so the plans outlive this call.
        return {std::nullopt, [file](Runtime& into) -> std::optional<std::string> {
                    file.Build(into);
                    return std::nullopt;
                }};
    });
    return true;
}

}  // namespace pawlour
