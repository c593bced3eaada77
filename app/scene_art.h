// The art each scene names, known before the scene loads.
//
// A scene file names every sprite its objects show or may show later (swapped in, given to
// particles or masks). SceneArt reads the file with assets of its own, so the game's assets
// and the running scene are never touched, and keeps the list for each scene once read.
// The painter turns the lists of the running scene and the scenes that may follow it into
// pictures to rasterize ahead (app/painter.h), with the sprites that code shows over any
// scene (platform/assets.h, ShownByCode). A scene built in code, or a file that cannot
// be read, names nothing here; the game itself reports a bad file when it loads it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/scene_loader.h"

namespace pawlour {

class SceneArt {
public:
    /// The art of the scene files in `dataDir`/scenes, with sprites from `dataDir`/art.
    explicit SceneArt(const std::string& dataDir);

    /// True when the list of scene `name` is known (read, or found to be empty).
    [[nodiscard]] bool Known(const std::string& name) const { return sprites_.count(name) > 0; }
    /// The sprites scene `name` names with their scales, its file read now when it was not yet.
    const std::vector<SceneFile::SpriteUse>& Of(const std::string& name);
    /// The sprites code shows over any scene (ShownByCode), those the data folder has.
    const std::vector<SceneFile::SpriteUse>& ShownByCode();

private:
    std::string scenesDir_;
    Assets assets_;
    std::map<std::string, std::vector<SceneFile::SpriteUse>> sprites_;
    std::optional<std::vector<SceneFile::SpriteUse>> byCode_;
};

}  // namespace pawlour
