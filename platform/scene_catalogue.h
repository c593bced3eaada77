// Where scenes come from: the build's scene list in data/build.json, and the content of
// each scene, built by a function registered in code or read from data/scenes/NAME.json.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace pawlour {

class Runtime;

/// Builds a scene's objects into the runtime; returns an error text or nothing.
using SceneBuildFn = std::function<std::optional<std::string>(Runtime&)>;

/// Registers a scene built in code under `name`; it wins over a scene file of that name.
void RegisterCodeScene(const std::string& name, SceneBuildFn build);

/// Reads `dataDir`/build.json into the runtime's scene list and installs the scene builder:
/// a scene registered in code, else `dataDir`/scenes/NAME.json; assets come from `dataDir`
/// too. Its optional "next" ({"A": ["B", ...]}) gives the scenes that may follow each scene
/// (Scenes::SetFollowers). Returns false with a one-line `error` when the build list is
/// missing or malformed.
bool SetUpScenes(Runtime& rt, const std::string& dataDir, std::string& error);

}  // namespace pawlour
